import './feedback.css';
import { A, createAsync, useSearchParams } from '@solidjs/router';
import { createSignal, For, Show } from 'solid-js';
import { mapFormErrors } from '../lib/core/data/form-errors';
import { currentPoll } from '../polls/poll-requests';
import { Field, FormError } from '../ui/form/Field';
import { useLeaveGuard } from '../ui/form/leave-guard';
import { APP_LIST } from '../ui/layout/app-list';
import { buttonClass } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { sendFeedback, type FeedbackCategory } from './feedback-requests';
import { CATEGORY_LABELS, MAX_MESSAGE, messageProblem, OFFERED_CATEGORIES, offeredCategory } from './feedback-texts';

const APP_CHOICES = APP_LIST.filter((app) => app.href !== '/').map((app) => ({ value: app.href.slice(1), label: app.label }));

const FIELD_NAMES = ['category', 'app', 'message'] as const;
type FieldName = (typeof FIELD_NAMES)[number];

/** Sending feedback, or a comment on a proposal of the open poll (`?item=`). */
export function FeedbackFormPage() {
  const [query] = useSearchParams<{ category?: string; item?: string }>();
  const poll = createAsync(() => (query.item ? currentPoll() : Promise.resolve(undefined)));
  const proposal = () => poll()?.items.find((item) => item.id === query.item);
  const forProposal = () => !!query.item;

  const [category, setCategory] = createSignal<FeedbackCategory>(offeredCategory(query.category));
  const [app, setApp] = createSignal('');
  const [message, setMessage] = createSignal('');
  const [errors, setErrors] = createSignal<Partial<Record<FieldName, string>>>({});
  const [general, setGeneral] = createSignal('');
  const [busy, setBusy] = createSignal(false);
  const [sent, setSent] = createSignal(false);
  useLeaveGuard(() => !sent() && !busy() && message().trim() !== '');

  const placeholder = () =>
    forProposal() ? 'What do you think of this one?'
      : category() === 'bug' ? 'What happened, and what did you expect? Steps to reproduce help.' : 'Tell us more';

  const submit = async (event: SubmitEvent) => {
    event.preventDefault();
    const problem = messageProblem(message());
    setErrors(problem ? { message: problem } : {});
    setGeneral('');
    if (problem) return document.getElementById('feedback-message')?.focus();
    setBusy(true);
    try {
      await sendFeedback(forProposal()
        ? { message: message().trim(), pollItemId: query.item! }
        : { category: category(), message: message().trim(), ...(app() ? { app: app() } : {}) });
      setSent(true);
    } catch (error) {
      const mapped = mapFormErrors(error, FIELD_NAMES);
      setErrors(mapped.fields);
      setGeneral(mapped.general ?? '');
    } finally {
      setBusy(false);
    }
  };

  const another = () => {
    setMessage('');
    setErrors({});
    setSent(false);
  };

  return (
    <PageContainer>
      <Show
        when={!sent()}
        fallback={
          <EmptyState
            message="Thanks!"
            description="We read every message."
            live
            action={<>
              <A class={buttonClass('primary')} href={forProposal() ? '/vote' : '/'}>{forProposal() ? 'Back to the vote' : 'Back to Morvantile'}</A>
              <button type="button" class={buttonClass('secondary')} onClick={another}>Send another</button>
              <A class={buttonClass('ghost')} href="/feedback/mine">Your feedback</A>
            </>}
          />
        }
      >
        <Show
          when={forProposal()}
          fallback={<PageHeader title="Send feedback" back={{ href: '/', label: 'Back' }}
            description="Report a bug, suggest a feature, or tell us anything else." />}
        >
          <PageHeader title="Comment on a proposal" back={{ href: '/vote', label: 'Vote' }} description={proposal()?.title} />
        </Show>
        <form class="form-page feedback-form" noValidate onSubmit={(event) => void submit(event)} aria-busy={busy() || undefined}>
          <Show when={!forProposal()}>
            <fieldset class="field">
              <legend class="field-label">What is this about?</legend>
              <For each={OFFERED_CATEGORIES}>
                {(offered) => (
                  <label class="field-inline-line">
                    <input type="radio" name="category" value={offered.value} checked={category() === offered.value}
                      onChange={() => setCategory(offered.value)} />
                    <span>{CATEGORY_LABELS[offered.value]}: {offered.hint}</span>
                  </label>
                )}
              </For>
              <p class="field-error">{errors().category ?? ''}</p>
            </fieldset>
            <Field label="Which app is this for?" error={errors().app}>
              {(control) => (
                <select {...control} value={app()} onChange={(event) => setApp(event.currentTarget.value)}>
                  <option value="">No specific app</option>
                  <For each={APP_CHOICES}>{(choice) => <option value={choice.value}>{choice.label}</option>}</For>
                </select>
              )}
            </Field>
          </Show>
          <Field label="Message" required error={errors().message} id="feedback-message">
            {(control) => (
              <textarea {...control} rows={8} maxLength={MAX_MESSAGE + 100} placeholder={placeholder()} value={message()}
                onInput={(event) => setMessage(event.currentTarget.value)} />
            )}
          </Field>
          <FormError message={general()} />
          <div class="row-wrap">
            <button type="submit" class={buttonClass('primary')} disabled={busy()}>{busy() ? 'Sending…' : 'Send'}</button>
            <A class={buttonClass('ghost')} href="/feedback/mine">Your previous feedback</A>
          </div>
        </form>
      </Show>
    </PageContainer>
  );
}
