import { A } from '@solidjs/router';
import { Show, type JSX } from 'solid-js';
import type { Feedback } from './feedback-requests';
import { CATEGORY_LABELS, STATUS_LABELS } from './feedback-texts';

/** One feedback in a list: its message (three lines at most), badges (`about`: the proposal a comment is on) and a link to its thread. */
export function FeedbackRow(props: { feedback: Feedback; href: string; showSender?: boolean; unreadLabel?: string; about?: string; actions?: JSX.Element }) {
  const when = () => new Date(props.feedback.createdAt).toLocaleString();
  return (
    <li class="feedback-row" classList={{ unread: props.feedback.unread }}>
      <A href={props.href} class="feedback-row-link">
        <span class="feedback-row-message">{props.feedback.message}</span>
        <span class="row-wrap muted feedback-row-meta">
          <span class="badge">{CATEGORY_LABELS[props.feedback.category]}</span>
          <Show when={props.feedback.app}><span class="badge">{props.feedback.app}</span></Show>
          <Show when={props.about}><span class="badge">{props.about}</span></Show>
          <span class="badge">{STATUS_LABELS[props.feedback.status]}</span>
          <Show when={props.showSender}><span>{props.feedback.email ?? 'deleted account'}</span></Show>
          <time dateTime={props.feedback.createdAt}>{when()}</time>
          <Show when={props.feedback.unread}><span class="badge badge-accent">{props.unreadLabel ?? 'New reply'}</span></Show>
        </span>
      </A>
      <Show when={props.actions}><div class="row-wrap">{props.actions}</div></Show>
    </li>
  );
}
