import { createEffect, on, onCleanup, Show } from 'solid-js';
import { announce } from '../announce/announce';
import { buttonClass } from '../page/Button';
import { Countdown } from './countdown';
import { dismissToast, toastsIn, type Toast } from './toast-queue';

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

export function ToastRegion(props: { region: string; label: string; duration: number | null; place: 'top' | 'bottom' }) {
  let element!: HTMLElement;
  const current = () => toastsIn(props.region)[0];

  const dismiss = (toast: Toast, returnFocus: boolean) => {
    const hadFocus = element.contains(document.activeElement);
    dismissToast(props.region, toast.id);
    if (returnFocus || hadFocus) {
      const back = focusBeforeF8;
      focusBeforeF8 = null;
      if (back?.isConnected) back.focus();
    }
  };

  createEffect(on(() => current()?.id, (id) => {
    const toast = current();
    if (id === undefined || !toast) return;
    announce(toast.text);
    if (props.duration === null) return;
    const countdown = new Countdown(props.duration, () => dismiss(toast, false));
    if (element.matches(':hover')) countdown.pause('pointer');
    if (element.contains(document.activeElement)) countdown.pause('focus');
    if (document.hidden) countdown.pause('hidden');
    const onPointerEnter = () => countdown.pause('pointer');
    const onPointerLeave = () => countdown.resume('pointer');
    const onFocusIn = () => countdown.pause('focus');
    const onFocusOut = (event: FocusEvent) => {
      if (!element.contains(event.relatedTarget as Node | null)) countdown.resume('focus');
    };
    const onVisibility = () => (document.hidden ? countdown.pause('hidden') : countdown.resume('hidden'));
    element.addEventListener('pointerenter', onPointerEnter);
    element.addEventListener('pointerleave', onPointerLeave);
    element.addEventListener('focusin', onFocusIn);
    element.addEventListener('focusout', onFocusOut);
    document.addEventListener('visibilitychange', onVisibility);
    onCleanup(() => {
      countdown.stop();
      element.removeEventListener('pointerenter', onPointerEnter);
      element.removeEventListener('pointerleave', onPointerLeave);
      element.removeEventListener('focusin', onFocusIn);
      element.removeEventListener('focusout', onFocusOut);
      document.removeEventListener('visibilitychange', onVisibility);
    });
  }));

  const run = (toast: Toast, action: () => unknown) => {
    dismiss(toast, true);
    void Promise.resolve().then(action);
  };

  return (
    <section
      ref={element}
      class="toast-region"
      data-place={props.place}
      data-toast-region={props.region}
      data-showing={current() ? '' : undefined}
      aria-label={props.label}
      tabindex="-1"
      onKeyDown={(event) => {
        const toast = current();
        if (event.key === 'Escape' && toast) {
          event.stopPropagation();
          dismiss(toast, true);
        }
      }}
    >
      <Show when={current()} keyed>
        {(toast) => (
          <div class="toast">
            <span class="toast-text">{toast.text}</span>
            <Show when={toast.undo}>{(undo) => <button type="button" class={buttonClass('secondary', 'sm')} onClick={() => run(toast, undo())}>Undo</button>}</Show>
            <Show when={toast.retry}>{(retry) => <button type="button" class={buttonClass('secondary', 'sm')} onClick={() => run(toast, retry())}>Retry</button>}</Show>
            <Show when={toast.action}>{(action) => <button type="button" class={buttonClass('secondary', 'sm')} onClick={() => run(toast, action().run)}>{action().label}</button>}</Show>
            <Show when={toast.link}>{(link) => <a href={link().href} onClick={() => dismiss(toast, false)}>{link().text}</a>}</Show>
            <button type="button" class={buttonClass('ghost', 'sm')} onClick={() => dismiss(toast, true)}>Dismiss</button>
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
