import './polls.css';
import { DropdownMenu } from '@kobalte/core/dropdown-menu';
import { A, createAsync } from '@solidjs/router';
import { createMemo, createSignal, For, lazy, Show } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { DataSection } from '../ui/data/DataSection';
import { buttonClass } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { createSortableEntries } from '../ui/sortable/sortable-entries';
import { currentPoll, saveBallot, type CurrentPoll, type Poll, type PollItem } from './poll-requests';
import { laneOf, LANES, moveTo, moveWithin, sameBoard, sentComments, startingBoard, type Board, type Lane } from './vote-board';

const SortableElements = lazy(() => import('../ui/sortable/SortableElements'));

const LANE_PREFIX = 'lane:';
const dateTime = (at: string) => new Date(at).toLocaleString();
const date = (at: string) => new Date(at).toLocaleDateString();

function IdeaLine() {
  return <p class="vote-idea"><A href="/feedback?category=feature_idea">Have an idea? Enter it here, thanks!</A></p>;
}

function introLine(poll: Poll): string {
  let line = poll.closed
    ? 'This poll has closed and votes can no longer be changed.'
    : 'Every proposal starts in Indifferent. Drag each into Yes (most wanted first) or No (most opposed first), or leave it in Indifferent.';
  if (poll.startedAt) line += ` Open since ${date(poll.startedAt)}.`;
  if (poll.endDate) line += ` ${poll.closed ? 'Closed' : 'Closes'} ${dateTime(poll.endDate)}.`;
  return line;
}

function ProposalCard(props: {
  item: PollItem;
  board: Board;
  closed: boolean;
  comment: string;
  onComment: (text: string) => void;
  onMove: (next: Board) => void;
  register: (id: string, element: HTMLElement) => void;
}) {
  const [open, setOpen] = createSignal(false);
  const lane = () => laneOf(props.board, props.item.id);
  const up = () => moveWithin(props.board, props.item.id, -1);
  const down = () => moveWithin(props.board, props.item.id, 1);
  const draft = () => props.comment.trim() !== '';
  const commentId = `comment-${props.item.id}`;
  return (
    <li class="vote-card" ref={(el) => !props.closed && props.register(props.item.id, el)} aria-label={props.item.title}>
      <div class="vote-card-head">
        <strong>{props.item.title}</strong>
        <Show when={!props.closed}>
          <DropdownMenu>
            <DropdownMenu.Trigger class={buttonClass('ghost', 'sm')} aria-label={`Move ${props.item.title}`}>⋯</DropdownMenu.Trigger>
            <DropdownMenu.Portal>
              <DropdownMenu.Content class="menu" aria-label={`Move ${props.item.title}`}>
                <Show when={up()}><DropdownMenu.Item class="menu-item" onSelect={() => props.onMove(up()!)}>Move up</DropdownMenu.Item></Show>
                <Show when={down()}><DropdownMenu.Item class="menu-item" onSelect={() => props.onMove(down()!)}>Move down</DropdownMenu.Item></Show>
                <For each={LANES.filter((l) => l.lane !== lane())}>
                  {(l) => (
                    <DropdownMenu.Item class="menu-item" onSelect={() => props.onMove(moveTo(props.board, props.item.id, l.lane))}>
                      Move to {l.title}
                    </DropdownMenu.Item>
                  )}
                </For>
              </DropdownMenu.Content>
            </DropdownMenu.Portal>
          </DropdownMenu>
        </Show>
      </div>
      <Show when={props.item.description}><p class="muted">{props.item.description}</p></Show>
      <Show when={!props.closed}>
        <button type="button" class={buttonClass('ghost', 'sm')} aria-expanded={open()} aria-controls={commentId} onClick={() => setOpen(!open())}>
          Comment{draft() ? ' · draft' : ''}
        </button>
        <Show when={open()}>
          <div id={commentId} class="vote-comment">
            <textarea aria-label={`Comment on ${props.item.title}`} placeholder="Why did you vote this way?" rows={3}
              value={props.comment} onInput={(event) => props.onComment(event.currentTarget.value)} />
            <p class="muted">Sent with your vote when you save it.</p>
          </div>
        </Show>
      </Show>
    </li>
  );
}

function VoteBoard(props: { current: CurrentPoll & { poll: Poll } }) {
  const poll = () => props.current.poll;
  const items = createMemo(() => new Map(props.current.items.map((item) => [item.id, item])));
  const initial = startingBoard(props.current.items, props.current.ballot);
  const [board, setBoard] = createSignal<Board>(initial);
  const [saved, setSaved] = createSignal<Board | null>(props.current.ballot ? initial : null);
  const [comments, setComments] = createSignal<Record<string, string>>({});
  const [busy, setBusy] = createSignal(false);
  const [message, setMessage] = createSignal('');
  const [failure, setFailure] = createSignal('');
  const hasComments = () => Object.keys(sentComments(comments())).length > 0;
  const unchanged = () => saved() !== null && sameBoard(board(), saved()!);
  const canSave = () => !busy() && (!unchanged() || hasComments());

  const change = (next: Board) => {
    setBoard(next);
    setMessage('');
  };
  const save = async () => {
    if (!canSave()) return;
    setBusy(true);
    setFailure('');
    try {
      const shown = board();
      await saveBallot(poll().id, { ...shown, comments: sentComments(comments()) });
      setSaved(shown);
      setComments({});
      setMessage('Vote saved. You can change it until the poll closes.');
    } catch (error) {
      setFailure(errorText(error));
    } finally {
      setBusy(false);
    }
  };

  const sortable = createSortableEntries(() => [...LANES.flatMap(({ lane }) => [LANE_PREFIX + lane, ...board()[lane]])]);
  const drop = (moved: string, onto: string) => {
    if (onto.startsWith(LANE_PREFIX)) return change(moveTo(board(), moved, onto.slice(LANE_PREFIX.length) as Lane));
    const lane = laneOf(board(), onto);
    change(moveTo(board(), moved, lane, board()[lane].indexOf(onto)));
  };
  let boardElement!: HTMLDivElement;

  return (
    <>
      <div class="vote-board" ref={boardElement}>
        <For each={LANES}>
          {(l) => (
            <section class="vote-lane" aria-labelledby={`lane-${l.lane}`}>
              <h2 id={`lane-${l.lane}`} ref={(el) => !poll().closed && sortable.register(LANE_PREFIX + l.lane, el)}>
                {l.title} ({board()[l.lane].length})
              </h2>
              <p class="muted">{l.hint}</p>
              <Show when={board()[l.lane].length > 0} fallback={<p class="vote-lane-empty muted">{l.empty}</p>}>
                <ol class="vote-cards">
                  <For each={board()[l.lane]}>
                    {(id) => (
                      <Show when={items().get(id)}>
                        {(item) => (
                          <ProposalCard item={item()} board={board()} closed={poll().closed} comment={comments()[id] ?? ''}
                            onComment={(text) => setComments({ ...comments(), [id]: text })} onMove={change} register={sortable.register} />
                        )}
                      </Show>
                    )}
                  </For>
                </ol>
              </Show>
            </section>
          )}
        </For>
      </div>
      <Show when={!poll().closed}>
        <SortableElements list={boardElement} entries={sortable.entries()} onDragEnded={() => undefined} onDrop={drop} />
      </Show>
      <Show
        when={!poll().closed}
        fallback={<p class="vote-closed">Poll closed {poll().endDate ? `· ${dateTime(poll().endDate!)}` : ''}</p>}
      >
        <div class="row-wrap vote-save">
          <button type="button" class={buttonClass('primary')} disabled={!canSave()} onClick={() => void save()}>
            {busy() ? 'Saving…' : unchanged() && !hasComments() ? 'Saved' : 'Save my vote'}
          </button>
          <Show when={message()}><span role="status">{message()}</span></Show>
        </div>
        <Show when={failure()}><p class="form-error" role="alert">{failure()}</p></Show>
      </Show>
    </>
  );
}

function VoteContent() {
  const current = createAsync(() => currentPoll());
  return (
    <Show when={current()}>
      {(shown) => (
        <Show
          when={shown().poll}
          fallback={<>
            <EmptyState message="Help shape Morvantile" description="There is nothing to vote on right now. Check back soon." />
            <IdeaLine />
          </>}
        >
          {(poll) => (
            <>
              <PageHeader title={poll().title} badge={poll().closed ? 'Closed' : undefined}
                description={poll().description || 'Sort these proposals to tell us what to build next.'} />
              <p class="vote-intro">{introLine(poll())}</p>
              <VoteBoard current={{ ...shown(), poll: poll() }} />
              <IdeaLine />
            </>
          )}
        </Show>
      )}
    </Show>
  );
}

export function VotePage() {
  return (
    <PageContainer>
      <DataSection what="the poll"><VoteContent /></DataSection>
    </PageContainer>
  );
}
