import * as CircleCheck from 'lucide-solid/icons/circle-check';
import { Switch as Toggle } from '@kobalte/core/switch';
import { A, createAsync, useNavigate, useSearchParams } from '@solidjs/router';
import { createEffect, ErrorBoundary, Match, on, Show, Suspense, Switch } from 'solid-js';
import { ProgressBar } from '../ui/charts/ProgressBar';
import { LoadingLine } from '../ui/data/LoadingLine';
import { iconDataOf, IconCopy } from '../ui/icons/icon-copy';
import { Button, buttonClass } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { reviewQueue, studyStats, submitRating } from './flashcard-requests';
import { useReviewCommands } from './review-commands';
import { createReviewSession, type Session, sessionAccuracy } from './review-session';
import { ReviewStage } from './ReviewStage';
import './flashcards.css';

const DONE = iconDataOf(CircleCheck);

function Summary(props: { session: Session; onAgain: () => void }) {
  const stats = createAsync(() => studyStats());
  return (
    <div class="review-summary">
      <h2>Session complete</h2>
      <p class="review-accuracy"><span class="display">{sessionAccuracy(props.session)}%</span> <span class="muted">accuracy</span></p>
      <ErrorBoundary fallback={<p role="alert">Could not load session stats.</p>}>
        <Suspense fallback={<LoadingLine what="summary" />}>
          <ul class="figure-tiles">
            <li class="figure-tile"><span class="figure-tile-value">{props.session.attempted}</span><span class="figure-tile-label">Reviewed</span></li>
            <li class="figure-tile"><span class="figure-tile-value">{props.session.correct}</span><span class="figure-tile-label">Correct</span></li>
            <li class="figure-tile"><span class="figure-tile-value">{stats()?.dueNow ?? 0}</span><span class="figure-tile-label">Still due</span></li>
          </ul>
        </Suspense>
      </ErrorBoundary>
      <div class="row-wrap">
        <A class={buttonClass('primary')} href="/flashcards">Done</A>
        <Button onClick={props.onAgain}>Review again</Button>
      </div>
    </div>
  );
}

/** The review page: the queue card by card, each rated and sent to the API, then the summary. */
export function ReviewPage() {
  const [params, setParams] = useSearchParams<{ tag?: string; grind?: string }>();
  const navigate = useNavigate();
  const tag = () => (typeof params.tag === 'string' && params.tag !== '' ? params.tag : undefined);
  const grind = () => params.grind === '1';
  const review = createReviewSession({
    readQueue: () => reviewQueue(tag()),
    submit: (sending) =>
      submitRating(sending.cardId, {
        mode: sending.grind ? 'grind' : 'scheduled',
        rating: sending.rating,
        response: sending.response,
        durationMs: sending.durationMs,
        attemptId: sending.attemptId,
      }),
  });
  useReviewCommands(() => navigate('/flashcards'));
  // The first load keeps nothing to clear; a later change of tag starts afresh.
  let opened = false;
  createEffect(on(tag, () => {
    void review.load(opened);
    opened = true;
  }));

  const progress = () => {
    const s = review.session();
    return s ? { index: s.index, total: s.cards.length } : null;
  };

  return (
    <div class="review-page">
      <h1 class="visually-hidden">Flashcard review</h1>
      <div class="review-bar">
        <A class={buttonClass('ghost', 'sm')} href="/flashcards">Exit</A>
        <div class="review-progress">
          <Show when={progress()} fallback={<span>Review</span>}>
            {(p) => (
              <>
                <ProgressBar value={p().index} max={p().total} label="Session progress" />
                <span class="muted">{Math.min(p().index + 1, p().total)} / {p().total}</span>
              </>
            )}
          </Show>
        </div>
        <Toggle class="switch" checked={grind()} onChange={(on) => setParams({ grind: on ? '1' : undefined }, { replace: true })}>
          <Toggle.Input class="visually-hidden" />
          <Toggle.Control class="switch-control" title="Grind mode: reviews never move due dates"><Toggle.Thumb class="switch-thumb" /></Toggle.Control>
          <Toggle.Label title="Grind mode: reviews never move due dates">Grind</Toggle.Label>
        </Toggle>
      </div>
      <Show when={grind()}><p class="review-note">Grind mode: reviews never move due dates.</p></Show>
      <Switch>
        <Match when={review.session()}>
          {(s) => (
            <Show when={review.current()} keyed fallback={<Summary session={s()} onAgain={() => void review.load(false)} />}>
              {(card) => (
                <ReviewStage card={card} sending={review.sending()} error={review.error()}
                  onRate={(rating, response, durationMs) => void review.rate(rating, response, durationMs, grind())} />
              )}
            </Show>
          )}
        </Match>
        <Match when={review.state() === 'loading'}>
          <div class="review-frame"><LoadingLine what="queue" /></div>
        </Match>
        <Match when={review.state() === 'empty'}>
          <EmptyState
            icon={<IconCopy icon={DONE} size={28} />}
            message="Nothing due right now"
            description="New cards land in the queue as you add them; scheduled cards return when their due date passes."
            action={<A class={buttonClass('primary')} href="/flashcards">Back to flashcards</A>}
          />
        </Match>
        <Match when={review.state() === 'error'}>
          <div class="review-frame" role="alert">
            <p>Could not load the review queue: {review.error()}</p>
            <Button onClick={() => void review.load(false)}>Retry</Button>
          </div>
        </Match>
      </Switch>
    </div>
  );
}
