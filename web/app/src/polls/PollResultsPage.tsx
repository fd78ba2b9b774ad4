import './polls.css';
import { createAsync } from '@solidjs/router';
import { createSignal, For, Show } from 'solid-js';
import { createCursorList } from '../lib/core/data/cursor-list';
import { inboxFeedback, type InboxFilter } from '../feedback/feedback-requests';
import { FeedbackRow } from '../feedback/FeedbackRow';
import { DataSection } from '../ui/data/DataSection';
import { ShowMore } from '../ui/data/ShowMore';
import { Field } from '../ui/form/Field';
import { EmptyState } from '../ui/page/EmptyState';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { pollResults, type PollResults } from './poll-requests';

const STATUS_LABELS = { draft: 'Draft', active: 'Active', ended: 'Ended' } as const;
const day = (at: string) => new Date(at).toLocaleDateString();
const percent = (part: number, whole: number) => (whole > 0 ? Math.round((part / whole) * 100) : 0);
const signed = (value: number) => `${value > 0 ? '+' : ''}${value.toFixed(2)}`;

function ResultsTable(props: { results: PollResults }) {
  return (
    <section aria-labelledby="results-table">
      <h2 id="results-table">Where each proposal landed</h2>
      <p class="muted">
        Best first. Elo comes from every voter's order, comparing each pair of proposals on a ballot (yes by position, then
        indifferent, then no from mildest to most opposed); 1500 is average. Win rate is the share of those comparisons won. Net is
        (yes - no) / voters.
      </p>
      <div class="table-scroll">
        <table class="results-table">
          <thead>
            <tr><th>#</th><th>Proposal</th><th>Elo</th><th>Win rate</th><th>Net</th><th>Avg yes pos.</th><th>Votes</th><th>Comments</th></tr>
          </thead>
          <tbody>
            <For each={props.results.items}>
              {(item) => {
                const total = item.yes + item.indifferent + item.no;
                const shares = [percent(item.yes, total), percent(item.indifferent, total), percent(item.no, total)] as const;
                return (
                  <tr>
                    <td>{item.rank}</td>
                    <td>{item.title}</td>
                    <td>{Math.round(item.elo)}</td>
                    <td>{Math.round(item.winRate * 100)}%</td>
                    <td>{signed(item.netScore)}</td>
                    <td>{item.avgYesRank == null ? '–' : item.avgYesRank.toFixed(1)}</td>
                    <td>
                      <span class="vote-bar" role="img" aria-label={`Yes ${shares[0]}%, Indifferent ${shares[1]}%, No ${shares[2]}%`}>
                        <span class="vote-bar-yes" style={{ width: `${shares[0]}%` }} />
                        <span class="vote-bar-indifferent" style={{ width: `${shares[1]}%` }} />
                        <span class="vote-bar-no" style={{ width: `${shares[2]}%` }} />
                      </span>
                    </td>
                    <td>{item.feedbackCount}</td>
                  </tr>
                );
              }}
            </For>
          </tbody>
        </table>
      </div>
    </section>
  );
}

function Comments(props: { results: PollResults }) {
  const [item, setItem] = createSignal('');
  const filter = (): InboxFilter => ({ status: 'all', pollId: props.results.poll.id, ...(item() ? { pollItemId: item() } : {}) });
  const list = createCursorList((f: InboxFilter, cursor) => inboxFeedback(f, cursor), filter);
  const titles = () => new Map(props.results.poll.items.map((i) => [i.id, i.title]));
  const total = () => props.results.items.reduce((sum, i) => sum + i.feedbackCount, 0);
  return (
    <section aria-labelledby="poll-comments">
      <h2 id="poll-comments">Comments ({total()})</h2>
      <div class="poll-comments-filter"><Field label="Proposal" hiddenLabel>
        {(control) => (
          <select {...control} value={item()} onChange={(event) => setItem(event.currentTarget.value)}>
            <option value="">All proposals</option>
            <For each={props.results.poll.items}>{(i) => <option value={i.id}>{i.title}</option>}</For>
          </select>
        )}
      </Field></div>
      <Show when={list.items().length > 0} fallback={<EmptyState variant="inline" message="No comments yet." />}>
        <ul class="feedback-list">
          <For each={list.items()}>
            {(comment) => (
              <FeedbackRow feedback={comment} about={titles().get(comment.pollItemId ?? '')}
                href={`/feedback/${comment.id}?from=admin`} showSender unreadLabel="Unread" />
            )}
          </For>
        </ul>
        <ShowMore list={list} label="More comments" />
      </Show>
    </section>
  );
}

function Results(props: { id: string }) {
  const results = createAsync(() => pollResults(props.id));
  return (
    <Show when={results()}>
      {(shown) => {
        const poll = () => shown().poll;
        return (
          <>
            <PageHeader title={poll().title} badge={STATUS_LABELS[poll().status]} back={{ href: '/admin/polls', label: 'Polls' }}
              description={poll().description} />
            <p>
              {poll().ballotCount} {poll().ballotCount === 1 ? 'voter' : 'voters'}
              <Show when={poll().startedAt}>{(start) => <> · {day(start())} to {poll().endedAt ? day(poll().endedAt!) : 'now'}</>}</Show>
            </p>
            <Show when={poll().ballotCount > 0} fallback={<EmptyState variant="inline" message="No votes yet." />}>
              <ResultsTable results={shown()} />
            </Show>
            <DataSection what="the comments"><Comments results={shown()} /></DataSection>
          </>
        );
      }}
    </Show>
  );
}

export function PollResultsPage(props: { id: string }) {
  return (
    <PageContainer>
      <DataSection what="the results"><Results id={props.id} /></DataSection>
    </PageContainer>
  );
}
