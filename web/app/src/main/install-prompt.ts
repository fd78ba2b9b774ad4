/**
 * Whether the browser can install the web application, and how: `prompt`
 * when it offered an install event, `ios` on an Apple phone or tablet (the
 * person installs from the share menu), else `none`. Inside the desktop
 * program, and when already running installed, it stays `none`.
 */
import { createSignal } from 'solid-js';
import { IN_DESKTOP_SHELL } from './desktop-shell-flag';

export type InstallState = 'none' | 'ios' | 'prompt';

type InstallPromptEvent = Event & { prompt: () => Promise<unknown> };

const [state, setState] = createSignal<InstallState>('none');
let offered: InstallPromptEvent | null = null;
let watching = false;

export const installState = state;

/** Whether the page runs as an installed application (standalone display, or iOS's standalone flag). */
export function runsInstalled(): boolean {
  if (typeof window === 'undefined') return false;
  return (
    window.matchMedia?.('(display-mode: standalone)').matches === true ||
    (navigator as Navigator & { standalone?: boolean }).standalone === true
  );
}

/** An iPhone, iPad or iPod, or a Mac user agent with touch points (an iPad asking for desktop pages). */
export function isAppleMobile(): boolean {
  if (typeof navigator === 'undefined') return false;
  const agent = navigator.userAgent;
  return /iPhone|iPad|iPod/.test(agent) || (/Macintosh/.test(agent) && navigator.maxTouchPoints > 0);
}

/** Starts watching for installability; called once at boot. */
export function watchInstallability(inShell = IN_DESKTOP_SHELL): void {
  if (watching || inShell || runsInstalled()) return;
  watching = true;
  if (isAppleMobile()) setState('ios');
  window.addEventListener('beforeinstallprompt', (event) => {
    offered = event as InstallPromptEvent;
    setState('prompt');
  });
  window.addEventListener('appinstalled', () => setState('none'));
}

/** Shows the browser's own install prompt for the offered event. */
export async function installApp(): Promise<void> {
  const event = offered;
  setState('none');
  offered = null;
  await event?.prompt();
}
