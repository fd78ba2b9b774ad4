import { createComponent, createRoot, getOwner, onCleanup, runWithOwner } from 'solid-js';

const OPEN_DELAY_MS = 500;

/**
 * Attaches the label tooltip to `button` when the pointer first enters it or
 * it first takes focus, so the tooltip's code stays out of the first render.
 * A hover or keyboard focus still present once the tooltip is attached is
 * replayed, so the first hover and focus behave like every later one.
 */
export function attachTooltipOnFirstUse(button: HTMLButtonElement, label: () => string): void {
  const owner = getOwner();
  let disposed = false;
  let disposeTooltip: (() => void) | undefined;
  const start = () => {
    button.removeEventListener('pointerenter', start);
    button.removeEventListener('focus', start);
    void import('./ButtonTooltip').then(({ ButtonTooltip }) => {
      if (disposed) return;
      runWithOwner(owner, () => createRoot((dispose) => {
        disposeTooltip = dispose;
        createComponent(ButtonTooltip, { button, openDelay: OPEN_DELAY_MS, get label() { return label(); } });
      }));
      if (button.matches(':hover')) button.dispatchEvent(new PointerEvent('pointerenter', { pointerType: 'mouse' }));
      if (button.matches(':focus-visible')) button.dispatchEvent(new FocusEvent('focus'));
    });
  };
  button.addEventListener('pointerenter', start);
  button.addEventListener('focus', start);
  onCleanup(() => {
    disposed = true;
    button.removeEventListener('pointerenter', start);
    button.removeEventListener('focus', start);
    disposeTooltip?.();
  });
}
