import { A } from '@solidjs/router';
import { Show, type JSX } from 'solid-js';

export type BackLink = { href: string; label: string };

export function PageHeader(props: {
  title: JSX.Element;
  back?: BackLink;
  badge?: JSX.Element;
  description?: JSX.Element;
  actions?: JSX.Element;
  truncate?: boolean;
  level?: 1 | 2;
}) {
  const heading = () => (
    <>
      {props.title}
      <Show when={props.badge}><span class="page-badge">{props.badge}</span></Show>
    </>
  );
  return (
    <header class="page-header">
      <Show when={props.back}>{(back) => <A class="back-link" href={back().href}>← {back().label}</A>}</Show>
      <div class="page-title-row">
        <Show when={props.level === 2} fallback={<h1 class="page-title" classList={{ truncate: props.truncate }}>{heading()}</h1>}>
          <h2 class="page-title" classList={{ truncate: props.truncate }}>{heading()}</h2>
        </Show>
        <Show when={props.actions}><div class="page-actions">{props.actions}</div></Show>
      </div>
      <Show when={props.description}><p class="page-description">{props.description}</p></Show>
    </header>
  );
}
