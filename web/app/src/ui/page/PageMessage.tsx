import { children, Show, type JSX } from 'solid-js';

/** An alert block: message, description, actions and the trace reference. */
export function PageMessage(props: {
  message: JSX.Element;
  description?: JSX.Element;
  actions?: JSX.Element;
  reference?: string | null;
  /** The message is the whole page's content, so it is the first-level heading. */
  page?: boolean;
}) {
  // Made once: testing a JSX prop and then placing it would make it twice.
  const actions = children(() => props.actions);
  return (
    <div class="page-message" role="alert">
      <Show when={props.page} fallback={<strong class="page-message-title">{props.message}</strong>}>
        <h1 class="page-message-title">{props.message}</h1>
      </Show>
      <Show when={props.description}><p class="muted">{props.description}</p></Show>
      <Show when={actions()}><div class="row-wrap">{actions()}</div></Show>
      <Show when={props.reference}>
        <p class="reference">Reference <span class="mono selectable">{props.reference}</span></p>
      </Show>
    </div>
  );
}
