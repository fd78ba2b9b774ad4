import { useNavigate } from '@solidjs/router';
import { onCleanup, onMount } from 'solid-js';
import { routeOwnLinkClick } from './own-link-click';
import { dispatchLastPageHide } from './page-hide';
import { listenToShell } from './shell-bridge';

/**
 * Mounted at the router's root only inside the desktop program, with no
 * visible output: keeps own links inside the page, routes where the shell's
 * `navigate` says, and saves pending work when the shell says it is quitting.
 */
export default function DesktopShell() {
  const navigate = useNavigate();

  onMount(() => {
    const onClick = (event: MouseEvent) =>
      routeOwnLinkClick(event, location.href, (to, options) => navigate(to, options));
    document.addEventListener('click', onClick);

    let mounted = true;
    const unsubscribes: Array<() => void> = [];
    const subscribe = (subscription: Promise<() => void>) =>
      subscription.then(
        (unsubscribe) => (mounted ? unsubscribes.push(unsubscribe) : unsubscribe()),
        // Without the subscription the page simply goes without that event.
        () => undefined,
      );
    void subscribe(listenToShell<unknown>('navigate', (path) => typeof path === 'string' && navigate(path)));
    void subscribe(listenToShell('quitting', () => dispatchLastPageHide()));

    onCleanup(() => {
      mounted = false;
      document.removeEventListener('click', onClick);
      unsubscribes.splice(0).forEach((unsubscribe) => unsubscribe());
    });
  });

  return null;
}
