/** A canvas that draws its own colours and must redraw when the theme flips. */
export type ThemeCanvas = { redraw: () => void };

const WIPE_MS = 700;
const WIPE_EASING = 'cubic-bezier(0.77, 0, 0.175, 1)';

type ViewTransitionDocument = Document & {
  startViewTransition?: (update: () => void) => { ready: Promise<void> };
};

/** Applies a theme change; where the engine allows it, the new look wipes in across the window. */
export function runThemeWipe(apply: () => void, canvases: Iterable<ThemeCanvas>): void {
  const update = () => {
    apply();
    for (const canvas of canvases) canvas.redraw();
  };
  const doc = document as ViewTransitionDocument;
  const reduced = window.matchMedia('(prefers-reduced-motion: reduce)').matches;
  if (reduced || typeof doc.startViewTransition !== 'function') {
    update();
    return;
  }
  const transition = doc.startViewTransition(update);
  transition.ready
    .then(() => {
      document.documentElement.animate(
        { clipPath: ['inset(0 100% 0 0)', 'inset(0 0 0 0)'] },
        { duration: WIPE_MS, easing: WIPE_EASING, pseudoElement: '::view-transition-new(root)' },
      );
    })
    .catch(() => undefined);
}
