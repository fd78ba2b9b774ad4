import { isAppleMobile, runsInstalled } from '../install-prompt';

/** Whether the page runs as an installed web app on an Apple phone or tablet (links open in Safari there). */
export function runsAsInstalledIosApp(): boolean {
  return isAppleMobile() && runsInstalled();
}
