import { createSignal, For, Index, Match, onMount, Show, Switch } from 'solid-js';
import { Button } from '../ui/page/Button';
import { blankCount, splitFront } from './blank-slots';
import { type Card, type ReviewResponse, typeLabel } from './card-types';
import { attachRatingKeys, RATINGS } from './review-commands';
import { blankResults, suggestedRating, type Verdict, verdictOf } from './verdict';

const Key = (props: { children: string }) => <kbd class="key-cap">{props.children}</kbd>;
const sortedChoices = (card: Card) => [...card.choices].sort((a, b) => a.position - b.position);
const sortedBlanks = (card: Card) => [...card.blanks].sort((a, b) => a.position - b.position);

function TagBadges(props: { card: Card }) {
  return (
    <For each={props.card.tags}>
      {(tag) => <span class="badge tag-badge" style={tag.color ? { 'border-color': tag.color, color: tag.color } : {}}>{tag.name}</span>}
    </For>
  );
}

function Question(props: { card: Card; onAnswer: (response: ReviewResponse) => void }) {
  const [picked, setPicked] = createSignal<string[]>([]);
  const blanks = () => blankCount(props.card.front);
  const [values, setValues] = createSignal<string[]>([]);
  const [text, setText] = createSignal('');
  const [number, setNumber] = createSignal('');
  const submit = (event: SubmitEvent) => {
    event.preventDefault();
    switch (props.card.type) {
      case 'multiple_choice':
        if (picked().length > 0) props.onAnswer({ kind: 'choices', choiceIds: picked() });
        break;
      case 'fill_blank': {
        const given = Array.from({ length: blanks() }, (_, i) => values()[i] ?? '');
        if (given.every((value) => value.trim() !== '')) props.onAnswer({ kind: 'blanks', values: given });
        break;
      }
      case 'free_text':
        props.onAnswer({ kind: 'text', value: text() });
        break;
      case 'numeric':
        if (number() !== '' && Number.isFinite(Number(number()))) props.onAnswer({ kind: 'number', value: Number(number()) });
        break;
    }
  };
  return (
    <form class="review-question" onSubmit={submit} noValidate>
      <Switch>
        <Match when={props.card.type === 'true_false'}>
          <p class="review-front">{props.card.front}</p>
          <div class="row-wrap">
            <Button variant="primary" onClick={() => props.onAnswer({ kind: 'bool', value: true })}>True</Button>
            <Button variant="primary" onClick={() => props.onAnswer({ kind: 'bool', value: false })}>False</Button>
          </div>
          <p class="key-hint"><Key>Esc</Key> exit</p>
        </Match>
        <Match when={props.card.type === 'multiple_choice'}>
          <p class="review-front">{props.card.front}</p>
          <ul class="review-choices">
            <For each={sortedChoices(props.card)}>
              {(choice) => (
                <li>
                  <label class="field-inline-line">
                    <input type="checkbox" checked={picked().includes(choice.id)}
                      onChange={(event) => setPicked((list) => (event.currentTarget.checked ? [...list, choice.id] : list.filter((id) => id !== choice.id)))} />
                    {choice.text}
                  </label>
                </li>
              )}
            </For>
          </ul>
          <Button type="submit" variant="primary" disabled={picked().length === 0}>Check answer</Button>
          <p class="key-hint"><Key>Enter</Key> submit · <Key>Esc</Key> exit</p>
        </Match>
        <Match when={props.card.type === 'fill_blank'}>
          <p class="review-front">
            <For each={splitFront(props.card.front, blanks())}>
              {(part) => part.kind === 'text'
                ? <span class="pre-wrap">{part.text}</span>
                : <input class="input blank-input" aria-label={`Blank ${part.index + 1}`} value={values()[part.index] ?? ''}
                    onInput={(event) => { const v = event.currentTarget.value; setValues((list) => { const next = [...list]; next[part.index] = v; return next; }); }} />}
            </For>
          </p>
          <Button type="submit" variant="primary"
            disabled={Array.from({ length: blanks() }, (_, i) => values()[i] ?? '').some((value) => value.trim() === '')}>Check answer</Button>
          <p class="key-hint"><Key>Enter</Key> submit · <Key>Esc</Key> exit</p>
        </Match>
        <Match when={props.card.type === 'free_text'}>
          <p class="review-front">{props.card.front}</p>
          <textarea class="input" rows="3" aria-label="Type your answer" value={text()} onInput={(event) => setText(event.currentTarget.value)} />
          <div class="row-wrap">
            <Button onClick={() => props.onAnswer({ kind: 'self' })}>Show answer</Button>
            <Button type="submit" variant="primary">Check answer</Button>
          </div>
          <p class="key-hint"><Key>Esc</Key> exit</p>
        </Match>
        <Match when={props.card.type === 'numeric'}>
          <p class="review-front">{props.card.front}</p>
          <input class="input number-answer" type="number" step="any" aria-label="Your answer" value={number()}
            onInput={(event) => setNumber(event.currentTarget.value)} />
          <Button type="submit" variant="primary" disabled={number() === '' || !Number.isFinite(Number(number()))}>Check answer</Button>
          <p class="key-hint"><Key>Enter</Key> submit · <Key>Esc</Key> exit</p>
        </Match>
      </Switch>
    </form>
  );
}

const yesNo = (value: boolean) => (value ? 'True' : 'False');

function AnswerDetail(props: { card: Card; response: ReviewResponse }) {
  const card = () => props.card;
  const response = () => props.response;
  const given = () => (response().kind === 'blanks' ? (response().values ?? []) : []);
  const picked = () => new Set(response().kind === 'choices' ? (response().choiceIds ?? []) : []);
  return (
    <div class="review-answer">
      <Switch>
        <Match when={card().type === 'fill_blank'}>
          <p class="review-front">
            <For each={splitFront(card().front, blankCount(card().front))}>
              {(part) => {
                if (part.kind === 'text') return <span class="pre-wrap">{part.text}</span>;
                const right = blankResults(card(), given())[part.index] ?? false;
                const typed = given()[part.index] ?? '';
                return right ? <span class="blank-right">{typed}</span> : (
                  <span><s class="blank-wrong">{typed.trim() === '' ? '—' : typed}</s> <span class="blank-expected">{sortedBlanks(card())[part.index]?.answer}</span></span>
                );
              }}
            </For>
          </p>
          <For each={sortedBlanks(card()).filter((blank) => blank.alternatives.length > 0)}>
            {(blank) => <p class="muted">{blank.answer} — also accepted: {blank.alternatives.join(', ')}</p>}
          </For>
        </Match>
        <Match when={true}>
          <p class="review-front review-front-muted">{card().front}</p>
          <Switch>
            <Match when={card().type === 'true_false'}>
              <p><strong>Answer</strong> {yesNo(card().boolAnswer ?? true)}</p>
              <Show when={response().kind === 'bool'}><p class="muted">You answered {yesNo(response().value === true)}</p></Show>
            </Match>
            <Match when={card().type === 'multiple_choice'}>
              <ul class="review-choices">
                <For each={sortedChoices(card())}>
                  {(choice) => (
                    <li classList={{ 'choice-right': choice.isCorrect, 'choice-wrong': !choice.isCorrect && picked().has(choice.id) }}>
                      <span aria-hidden="true">{choice.isCorrect ? '✓' : '✗'}</span> {choice.text}
                      <span class="visually-hidden">{choice.isCorrect ? ' (correct)' : ' (wrong)'}</span>
                      <Show when={picked().has(choice.id)}> <span class="badge">Your pick</span></Show>
                    </li>
                  )}
                </For>
              </ul>
            </Match>
            <Match when={card().type === 'free_text'}>
              <p><strong>Answer</strong> {card().freeTextAnswers.join(' · ')}</p>
              <Show when={response().kind === 'text' && String(response().value ?? '').trim() !== ''}>
                <p class="muted">You answered {String(response().value)}</p>
              </Show>
            </Match>
            <Match when={card().type === 'numeric'}>
              <p><strong>Answer</strong> {card().numericTolerance > 0 ? `${card().numericAnswer} ± ${card().numericTolerance}` : String(card().numericAnswer)}</p>
              <Show when={response().kind === 'number'}><p class="muted">You answered {String(response().value)}</p></Show>
            </Match>
          </Switch>
        </Match>
      </Switch>
      <Show when={card().back !== ''}>
        <hr />
        <p class="pre-wrap">{card().back}</p>
      </Show>
    </div>
  );
}

const VERDICT_TEXT: Record<Verdict, string> = { correct: 'Correct', incorrect: 'Incorrect', self_graded: 'Self-graded' };

/** One card: its question, then its result with the four ratings. */
export function ReviewStage(props: {
  card: Card;
  sending: boolean;
  error: string;
  onRate: (rating: number, response: ReviewResponse, durationMs: number) => void;
}) {
  const shownAt = performance.now();
  const [response, setResponse] = createSignal<ReviewResponse | null>(null);
  const verdict = () => {
    const given = response();
    return given ? verdictOf(props.card, given) : null;
  };
  const rate = (rating: number) => {
    const given = response();
    if (!given || props.sending) return;
    props.onRate(rating, given, Math.round(performance.now() - shownAt));
  };
  let frame!: HTMLDivElement;
  const focusFirst = () =>
    requestAnimationFrame(() => frame?.querySelector<HTMLElement>('input:not([type="checkbox"]), textarea')?.focus({ preventScroll: true }));
  onMount(focusFirst);

  return (
    <>
      <div ref={frame} class="review-frame" classList={{ 'review-correct': verdict() === 'correct', 'review-incorrect': verdict() === 'incorrect' }}>
        <header class="review-frame-header">
          <span class="badge">{typeLabel(props.card.type)}</span>
          <TagBadges card={props.card} />
          <Show when={verdict()}>{(v) => <strong class="review-verdict" role="status">{VERDICT_TEXT[v()]}</strong>}</Show>
        </header>
        <Show when={response()} fallback={<Question card={props.card} onAnswer={(given) => { setResponse(given); }} />}>
          {(given) => (
            <div
              class="review-result"
              tabindex="-1"
              ref={(element) => {
                attachRatingKeys(element, { rate, canRate: () => !props.sending });
                requestAnimationFrame(() => element.focus({ preventScroll: true }));
              }}
            >
              <AnswerDetail card={props.card} response={given()} />
              <div class="review-ratings" role="group" aria-label="Rate this card">
                <Index each={RATINGS}>
                  {(entry) => (
                    <Button variant={suggestedRating(verdict() ?? 'self_graded') === entry().rating ? 'primary' : 'secondary'}
                      disabled={props.sending} onClick={() => rate(entry().rating)}>
                      {entry().label}
                    </Button>
                  )}
                </Index>
              </div>
              <p class="key-hint"><Key>1</Key>–<Key>4</Key> rate · <Key>Esc</Key> exit</p>
            </div>
          )}
        </Show>
      </div>
      <Show when={props.error}><p class="form-error" role="alert">{props.error}</p></Show>
    </>
  );
}
