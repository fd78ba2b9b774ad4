import { children, Show, type JSX } from 'solid-js';

export function EmptyState(props: {
  variant?: 'page' | 'inline';
  icon?: JSX.Element;
  message: JSX.Element;
  description?: JSX.Element;
  action?: JSX.Element;
  live?: boolean;
}) {
  // Each part is made once: testing a JSX prop and then placing it would make it twice.
  const icon = children(() => props.icon);
  const description = children(() => props.description);
  const action = children(() => props.action);
  return (
    <div
      class={props.variant === 'inline' ? 'empty-inline' : 'empty-page'}
      role={props.live ? 'status' : undefined}
    >
      <Show when={icon()}><span class="empty-icon" aria-hidden="true">{icon()}</span></Show>
      <strong class="empty-message">{props.message}</strong>
      <Show when={description()}><p class="empty-description">{description()}</p></Show>
      <Show when={action()}><div class="empty-actions">{action()}</div></Show>
    </div>
  );
}
