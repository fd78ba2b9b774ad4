import { ErrorBoundary, Show, Suspense, type JSX } from 'solid-js';
import { Button } from '../page/Button';
import { errorMessageOf, reportPageError, traceReference } from '../page/error-details';
import { PageMessage } from '../page/PageMessage';
import { LoadingLine } from './LoadingLine';

/**
 * Shows its children once the reads inside have arrived, the delayed loading
 * line while they are pending, and a failure box with "Retry" when one fails.
 * A failure stays inside the section; the rest of the page keeps working.
 */
export function DataSection(props: {
  what: string;
  hiddenTitle?: string;
  loading?: JSX.Element;
  /** Runs before the section re-renders on "Retry", e.g. to refresh its query keys. */
  onRetry?: () => void;
  children: JSX.Element;
}) {
  const title = () => (
    <Show when={props.hiddenTitle}><h2 class="visually-hidden">{props.hiddenTitle}</h2></Show>
  );
  return (
    <ErrorBoundary
      fallback={(error, reset) => {
        reportPageError(error);
        const message = errorMessageOf(error);
        if (!message) console.warn(`Section "${props.what}" failed without a message:`, error);
        return (
          <>
            {title()}
            <PageMessage
              message={`Couldn't load ${props.what}.`}
              description={message || 'It failed without saying why.'}
              reference={traceReference(error)}
              actions={<Button onClick={() => { props.onRetry?.(); reset(); }}>Retry</Button>}
            />
          </>
        );
      }}
    >
      <Suspense fallback={<>{title()}{props.loading ?? <LoadingLine what={props.what} />}</>}>{props.children}</Suspense>
    </ErrorBoundary>
  );
}
