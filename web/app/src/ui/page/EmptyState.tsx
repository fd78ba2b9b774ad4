import { Show, type JSX } from 'solid-js';

export function EmptyState(props: {
  variant?: 'page' | 'inline';
  icon?: JSX.Element;
  message: JSX.Element;
  description?: JSX.Element;
  action?: JSX.Element;
  live?: boolean;
}) {
  return (
    <div
      class={props.variant === 'inline' ? 'empty-inline' : 'empty-page'}
      role={props.live ? 'status' : undefined}
    >
      <Show when={props.icon}><span class="empty-icon" aria-hidden="true">{props.icon}</span></Show>
      <strong class="empty-message">{props.message}</strong>
      <Show when={props.description}><p class="empty-description">{props.description}</p></Show>
      <Show when={props.action}><div class="empty-actions">{props.action}</div></Show>
    </div>
  );
}
