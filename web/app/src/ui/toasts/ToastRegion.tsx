import { onCleanup, Show } from 'solid-js';
import { toastRegion, type Toast, type ToastButton } from '../../lib/core/toasts/toast-store';
import { buttonClass } from '../page/Button';

/** Where focus was before F8 moved it into a region, to return it on Escape. */
let focusBeforeF8: HTMLElement | null = null;

/** F8 moves focus to the first region that shows a toast. */
export function focusFirstToastRegion(): boolean {
  const region = document.querySelector<HTMLElement>('[data-toast-region][data-showing]');
  if (!region) return false;
  if (!region.contains(document.activeElement)) focusBeforeF8 = document.activeElement as HTMLElement | null;
  (region.querySelector<HTMLElement>('button, a') ?? region).focus();
  return true;
}

function returnFocus(): void {
  const back = focusBeforeF8;
  focusBeforeF8 = null;
  if (back?.isConnected) back.focus();
}

/** One toast region: it shows the oldest waiting toast; the others queue behind it. */
export function ToastRegion(props: { name: 'undo-toast' | 'refresh-problems' | 'app-notice'; place: 'top' | 'bottom' }) {
  const region = toastRegion(props.name);
  let element!: HTMLElement;

  const hasFocus = () => element.contains(document.activeElement);
  const dismiss = (toast: Toast) => {
    const focused = hasFocus();
    region.dismiss(toast);
    if (focused) returnFocus();
  };
  const press = (toast: Toast, button: ToastButton) => {
    const focused = hasFocus();
    void Promise.resolve(region.press(toast, button)).catch(() => undefined);
    if (focused) returnFocus();
  };
  onCleanup(() => {
    region.pause('pointer', false);
    region.pause('focus', false);
  });

  return (
    <section
      ref={element}
      class="toast-region"
      data-place={props.place}
      data-toast-region={props.name}
      data-showing={region.current() ? '' : undefined}
      aria-label={region.label}
      tabindex="-1"
      onPointerEnter={() => region.pause('pointer', true)}
      onPointerLeave={() => region.pause('pointer', false)}
      onFocusIn={() => region.pause('focus', true)}
      onFocusOut={(event) => {
        if (!element.contains(event.relatedTarget as Node | null)) region.pause('focus', false);
      }}
      onKeyDown={(event) => {
        const toast = region.current();
        if (event.key === 'Escape' && toast) {
          event.stopPropagation();
          dismiss(toast);
        }
      }}
    >
      <Show when={region.current()} keyed>
        {(toast) => (
          <div class="toast">
            <span class="toast-text">{toast.message.text}</span>
            <Show when={toast.message.undo}>
              <button type="button" class={buttonClass('secondary', 'sm')} onClick={() => press(toast, 'undo')}>Undo</button>
            </Show>
            <Show when={toast.message.retry}>
              <button type="button" class={buttonClass('secondary', 'sm')} onClick={() => press(toast, 'retry')}>Retry</button>
            </Show>
            <Show when={toast.message.action}>
              {(action) => <button type="button" class={buttonClass('secondary', 'sm')} onClick={() => press(toast, 'action')}>{action().label}</button>}
            </Show>
            <Show when={toast.message.link}>
              {(link) => <a href={link().href} onClick={() => region.dismiss(toast)}>{link().text}</a>}
            </Show>
            <button type="button" class={buttonClass('ghost', 'sm')} onClick={() => dismiss(toast)}>Dismiss</button>
          </div>
        )}
      </Show>
    </section>
  );
}

/** Listens for F8 anywhere in the page. */
export function ToastHotkey() {
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'F8' && !event.altKey && !event.ctrlKey && !event.metaKey && focusFirstToastRegion()) event.preventDefault();
  };
  document.addEventListener('keydown', onKeyDown);
  onCleanup(() => document.removeEventListener('keydown', onKeyDown));
  return null;
}
