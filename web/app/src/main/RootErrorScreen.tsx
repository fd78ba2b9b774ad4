import { onCleanup } from 'solid-js';
import { ApiRequestError } from '../lib/core/api/api-request-error';
import { FALLBACK_ERROR_MESSAGE } from '../lib/core/api/error-text';
import { Mark } from '../ui/icons/Mark';
import { reportPageError } from '../ui/page/error-details';

/** "Details: …" of the root error screen. */
export function rootErrorDetails(error: unknown): string {
  const message = error instanceof Error && error.message ? error.message : FALLBACK_ERROR_MESSAGE;
  const reference = error instanceof ApiRequestError ? error.traceReference : undefined;
  return `Details: ${reference ? `${message} (${reference})` : message}`;
}

/** Shown when an error escapes every page; reloads once the connection is back. */
export function RootErrorScreen(props: { error: unknown }) {
  reportPageError(props.error);
  let timer: ReturnType<typeof setTimeout> | undefined;
  const onOnline = () => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      if (navigator.onLine) location.reload();
    }, 1000);
  };
  window.addEventListener('online', onOnline);
  onCleanup(() => {
    window.removeEventListener('online', onOnline);
    clearTimeout(timer);
  });
  return (
    <div class="centred-column root-error" role="alert">
      <Mark size={48} />
      <h1 class="display">Morvantile couldn't load</h1>
      <p>Check your connection and try again. Nothing you saved is affected.</p>
      <button type="button" class="btn btn-primary btn-md" onClick={() => location.reload()}>Retry</button>
      <p class="muted selectable">{rootErrorDetails(props.error)}</p>
    </div>
  );
}
