import './polls.css';
import { A, createAsync } from '@solidjs/router';
import { createSignal, For, Show } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { createCursorList } from '../lib/core/data/cursor-list';
import { deleteQuestion } from '../lib/core/data/delete-texts';
import { ask } from '../ui/confirm/ask';
import { DataSection } from '../ui/data/DataSection';
import { ShowMore } from '../ui/data/ShowMore';
import { FormError } from '../ui/form/Field';
import { Button, buttonClass } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { deletePoll, endPoll, pollList, startPoll, type Poll } from './poll-requests';

const day = (at: string | null | undefined) => (at ? new Date(at).toLocaleDateString() : '');

function useAction() {
  const [failure, setFailure] = createSignal('');
  const [busy, setBusy] = createSignal(false);
  const run = async (work: () => Promise<unknown>) => {
    if (busy()) return;
    setBusy(true);
    setFailure('');
    try {
      await work();
    } catch (error) {
      setFailure(errorText(error));
    } finally {
      setBusy(false);
    }
  };
  return { failure, busy, run };
}

function ActivePoll() {
  const active = createAsync(() => pollList('active', undefined));
  const action = useAction();
  const end = (poll: Poll) =>
    action.run(async () => {
      const question = poll.closed
        ? { title: 'Close this poll?', body: 'It is past its end date. Its results move to the archive.', confirm: 'Close poll', cancel: 'Keep it open' }
        : { title: 'End this poll?', body: 'Voting closes and it moves to the archive.', confirm: 'End poll', cancel: 'Keep it open' };
      if (await ask(question)) await endPoll(poll.id);
    });
  return (
    <Show when={active()}>
      {(page) => (
        <Show when={page().items[0]} fallback={<EmptyState variant="inline" message="No poll is open for voting." />}>
          {(poll) => (
            <div class="poll-row">
              <strong>{poll().title}</strong>
              <span class="muted">{poll().ballotCount} {poll().ballotCount === 1 ? 'voter' : 'voters'}</span>
              <Show when={poll().closed}><p class="muted">Past its end date — voting is closed; archive it to free the slot</p></Show>
              <div class="row-wrap">
                <A class={buttonClass('secondary', 'sm')} href={`/admin/polls/${poll().id}`}>Results</A>
                <Button size="sm" variant="danger" disabled={action.busy()} onClick={() => void end(poll())}>
                  {poll().closed ? 'Close poll (past expiry)' : 'End poll'}
                </Button>
              </div>
              <FormError message={action.failure()} />
            </div>
          )}
        </Show>
      )}
    </Show>
  );
}

function Drafts() {
  const drafts = createCursorList((_: object, cursor) => pollList('draft', cursor), () => ({}));
  const active = createAsync(() => pollList('active', undefined));
  const action = useAction();
  const blocked = (poll: Poll) =>
    (active()?.items.length ?? 0) > 0 ? 'End the active poll first' : poll.items.length < 2 ? 'Add at least 2 proposals' : '';
  return (
    <Show when={drafts.items().length > 0} fallback={<EmptyState variant="inline" message="No drafts." />}>
      <FormError message={action.failure()} />
      <ul class="poll-list">
        <For each={drafts.items()}>
          {(poll) => (
            <li class="poll-row">
              <strong>{poll.title}</strong>
              <span class="muted">{poll.items.length} {poll.items.length === 1 ? 'proposal' : 'proposals'}</span>
              <div class="row-wrap">
                <A class={buttonClass('secondary', 'sm')} href={`/admin/polls/${poll.id}/edit`}>Edit</A>
                <Button size="sm" variant="danger" disabled={action.busy()}
                  onClick={() => void action.run(async () => {
                    if (await ask(deleteQuestion({ kind: 'poll', name: poll.title }, { permanent: true }))) await deletePoll(poll.id);
                  })}>Delete</Button>
                <Button size="sm" variant="primary" disabled={action.busy() || !!blocked(poll)} title={blocked(poll) || undefined}
                  aria-describedby={blocked(poll) ? `start-${poll.id}` : undefined}
                  onClick={() => void action.run(() => startPoll(poll.id))}>Start</Button>
                <Show when={blocked(poll)}><span id={`start-${poll.id}`} class="muted">{blocked(poll)}</span></Show>
              </div>
            </li>
          )}
        </For>
      </ul>
      <ShowMore list={drafts} label="More drafts" />
    </Show>
  );
}

function Archive() {
  const ended = createCursorList((_: object, cursor) => pollList('ended', cursor), () => ({}));
  return (
    <Show when={ended.items().length > 0}
      fallback={<EmptyState variant="inline" message="No ended polls yet." description="Ended polls will show up here." />}>
      <ul class="poll-list">
        <For each={ended.items()}>
          {(poll) => (
            <li class="poll-row">
              <strong>{poll.title}</strong>
              <span class="muted">{day(poll.startedAt)} to {day(poll.endedAt)}</span>
              <A class={buttonClass('secondary', 'sm')} href={`/admin/polls/${poll.id}`}>Results</A>
            </li>
          )}
        </For>
      </ul>
      <ShowMore list={ended} label="More polls" />
    </Show>
  );
}

export function AdminPollsPage() {
  return (
    <PageContainer>
      <PageHeader title="Polls" back={{ href: '/admin', label: 'Admin' }}
        actions={<A class={buttonClass('primary')} href="/admin/polls/create">New poll</A>} />
      <section aria-labelledby="polls-active">
        <h2 id="polls-active">Active</h2>
        <p class="muted">One poll is open at a time. Ending it archives it with its results.</p>
        <DataSection what="the active poll"><ActivePoll /></DataSection>
      </section>
      <section aria-labelledby="polls-drafts">
        <h2 id="polls-drafts">Drafts</h2>
        <DataSection what="the drafts"><Drafts /></DataSection>
      </section>
      <section aria-labelledby="polls-archive">
        <h2 id="polls-archive">Archive</h2>
        <DataSection what="the archive"><Archive /></DataSection>
      </section>
    </PageContainer>
  );
}
