import './feedback.css';
import { createAsync, useSearchParams } from '@solidjs/router';
import { createEffect, createSignal, For, Show } from 'solid-js';
import { ApiRequestError } from '../lib/core/api/api-request-error';
import { errorText } from '../lib/core/api/error-text';
import { canAdminister } from '../main/session/account';
import { signedInAccount } from '../main/session/signed-in-account';
import { DataSection } from '../ui/data/DataSection';
import { FormError } from '../ui/form/Field';
import { Button } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import {
  feedbackThread, markFeedbackSeen, replyToFeedback, setFeedbackStatus, type FeedbackStatus, type FeedbackThread,
} from './feedback-requests';
import { CATEGORY_LABELS, MAX_MESSAGE, messageProblem, STATUS_LABELS } from './feedback-texts';

const STATUS_ACTIONS: readonly { status: FeedbackStatus; label: string }[] = [
  { status: 'reviewed', label: 'Mark reviewed' },
  { status: 'archived', label: 'Archive' },
  { status: 'new', label: 'Mark new' },
];

function ReplyBox(props: { feedbackId: string }) {
  const [text, setText] = createSignal('');
  const [problem, setProblem] = createSignal('');
  const [busy, setBusy] = createSignal(false);
  const send = async () => {
    const refused = messageProblem(text());
    setProblem(refused ?? '');
    if (refused || busy()) return;
    setBusy(true);
    try {
      await replyToFeedback(props.feedbackId, text().trim());
      setText('');
    } catch (error) {
      setProblem(error instanceof ApiRequestError && error.errors[0] ? error.errors[0].message : errorText(error));
    } finally {
      setBusy(false);
    }
  };
  return (
    <form class="reply-box" noValidate onSubmit={(event) => { event.preventDefault(); void send(); }}>
      <label for="feedback-reply" class="field-label">Reply</label>
      <textarea id="feedback-reply" rows={3} maxLength={MAX_MESSAGE + 100} value={text()} aria-invalid={problem() ? true : undefined}
        placeholder="Write a reply (Enter to send, Shift+Enter for a new line)"
        onInput={(event) => { setText(event.currentTarget.value); setProblem(''); }}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && !event.shiftKey && !event.isComposing) {
            event.preventDefault();
            void send();
          }
        }} />
      <FormError message={problem()} />
      <div class="row-wrap"><Button type="submit" variant="primary" disabled={busy()}>{busy() ? 'Sending…' : 'Send reply'}</Button></div>
    </form>
  );
}

function Thread(props: { thread: FeedbackThread; viewerEmail: string; admin: boolean }) {
  const feedback = () => props.thread.feedback;
  const own = () => feedback().email === props.viewerEmail;
  const [failure, setFailure] = createSignal('');
  const seenBySender = (at: string) => !!feedback().userSeenAt && feedback().userSeenAt! >= at;
  const setStatus = async (status: FeedbackStatus) => {
    setFailure('');
    try {
      await setFeedbackStatus(feedback().id, status);
    } catch (error) {
      setFailure(errorText(error));
    }
  };
  return (
    <>
      <div class="row-wrap feedback-badges">
        <span class="badge">{CATEGORY_LABELS[feedback().category]}</span>
        <Show when={feedback().app}><span class="badge">{feedback().app}</span></Show>
        <span class="badge">{STATUS_LABELS[feedback().status]}</span>
      </div>
      <Show when={props.admin && !own()}>
        <div class="row-wrap">
          <For each={STATUS_ACTIONS.filter((action) => action.status !== feedback().status)}>
            {(action) => <Button size="sm" onClick={() => void setStatus(action.status)}>{action.label}</Button>}
          </For>
        </div>
        <FormError message={failure()} />
      </Show>
      <ol class="chat-thread" aria-label="Messages">
        <li class="bubble" classList={{ mine: own() }}>
          <span class="bubble-author">{own() ? 'You' : 'Them'}</span>
          <p class="bubble-text">{feedback().message}</p>
          <time class="muted" dateTime={feedback().createdAt}>{new Date(feedback().createdAt).toLocaleString()}</time>
        </li>
        <For each={props.thread.replies}>
          {(reply) => {
            const mine = () => (own() ? !reply.fromAdmin : reply.fromAdmin);
            return (
              <li class="bubble" classList={{ mine: mine() }}>
                <span class="bubble-author">{mine() ? 'You' : 'Them'}</span>
                <p class="bubble-text">{reply.message}</p>
                <span class="row-wrap muted">
                  <time dateTime={reply.createdAt}>{new Date(reply.createdAt).toLocaleString()}</time>
                  <Show when={props.admin && !own() && reply.fromAdmin}>
                    <span>{seenBySender(reply.createdAt) ? 'Seen' : 'Not seen'}</span>
                  </Show>
                </span>
              </li>
            );
          }}
        </For>
      </ol>
      <ReplyBox feedbackId={feedback().id} />
    </>
  );
}

function ThreadSection(props: { id: string; fromAdmin: boolean }) {
  const account = createAsync(() => signedInAccount());
  const thread = createAsync(async () => {
    try {
      return await feedbackThread(props.id);
    } catch (error) {
      if (error instanceof ApiRequestError && error.status === 404) return null;
      throw error;
    }
  });
  // Opening an unread thread marks it seen; a failure changes nothing here.
  let marked = '';
  createEffect(() => {
    const shown = thread();
    if (shown && shown.feedback.unread && marked !== shown.feedback.id) {
      marked = shown.feedback.id;
      markFeedbackSeen(shown.feedback.id, true).catch(() => undefined);
    }
  });
  const back = () => (props.fromAdmin ? { href: '/admin/feedback', label: 'Inbox' } : { href: '/feedback/mine', label: 'Your feedback' });
  return (
    <Show when={thread() !== undefined}>
      <Show
        when={thread()}
        fallback={<>
          <PageHeader title="Feedback" back={back()} />
          <EmptyState message="Feedback not found" description="This feedback no longer exists." />
        </>}
      >
        {(shown) => {
          const own = () => shown().feedback.email === account()?.email;
          return (
            <>
              <PageHeader title="Feedback" back={back()}
                description={own() ? 'Your message and the replies to it.' : `From ${shown().feedback.email ?? 'deleted account'}.`} />
              <Thread thread={shown()} viewerEmail={account()?.email ?? ''} admin={canAdminister(account())} />
            </>
          );
        }}
      </Show>
    </Show>
  );
}

export function FeedbackThreadPage(props: { id: string }) {
  const [query] = useSearchParams<{ from?: string }>();
  return (
    <PageContainer>
      <DataSection what="this feedback"><ThreadSection id={props.id} fromAdmin={query.from === 'admin'} /></DataSection>
    </PageContainer>
  );
}
