import { Show, type JSX } from 'solid-js';

/** One row of the account page: a title, what it is for, and its control. */
export function AccountRow(props: { title: string; description?: string; children: JSX.Element }) {
  return (
    <div class="card row-wrap" style={{ 'justify-content': 'space-between', 'align-items': 'center' }}>
      <div>
        <h3>{props.title}</h3>
        <Show when={props.description}><p class="muted">{props.description}</p></Show>
      </div>
      <div class="row-wrap">{props.children}</div>
    </div>
  );
}
