import { Show } from 'solid-js';
import { Button } from '../page/Button';
import { errorMessageOf, reportPageError, traceReference } from '../page/error-details';

/** What the main area shows when a page fails; the sidebar stays usable. */
export function PageErrorPanel(props: { error: unknown; retry: () => void }) {
  reportPageError(props.error);
  const reference = traceReference(props.error);
  return (
    <div class="page-error" role="alert">
      <h1>This page couldn't load.</h1>
      <p class="muted">Nothing you saved is affected. {errorMessageOf(props.error) || 'It failed without saying why.'}</p>
      <div class="row-wrap">
        <Button variant="primary" onClick={() => props.retry()}>Retry</Button>
        <a href="/" class="btn btn-secondary btn-md">Go to the dashboard</a>
      </div>
      <Show when={reference}>
        <p class="reference">Reference <span class="mono selectable">{reference}</span></p>
      </Show>
    </div>
  );
}
