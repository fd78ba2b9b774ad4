import { useLocation } from '@solidjs/router';
import { createEffect, on } from 'solid-js';

/** A thin accent bar that runs across the top on each navigation after the first. */
export function NavigationProgress() {
  const location = useLocation();
  let bar!: HTMLDivElement;
  let running: Animation | undefined;
  createEffect(on(() => location.pathname, () => {
    running?.cancel();
    if (typeof bar.animate !== 'function') return;
    const reduced = window.matchMedia('(prefers-reduced-motion: reduce)').matches;
    running = reduced
      ? bar.animate([{ width: '100%', opacity: 0 }, { width: '100%', opacity: 0.8, offset: 0.3 }, { width: '100%', opacity: 0 }], { duration: 500 })
      : bar.animate(
        [
          { width: '0%', opacity: 1 },
          { width: '70%', opacity: 1, offset: 0.5 },
          { width: '100%', opacity: 1, offset: 0.8 },
          { width: '100%', opacity: 0 },
        ],
        { duration: 500, easing: 'ease-out' },
      );
  }, { defer: true }));
  return <div class="nav-progress" ref={bar} aria-hidden="true" />;
}
