import { createForm, type FormStore, getValue, insert, remove, reset, setValue, type PartialValues } from '@modular-forms/solid';
import { Switch as Toggle } from '@kobalte/core/switch';
import { createAsync, useNavigate } from '@solidjs/router';
import { createEffect, createSignal, For, Index, Match, on, Show, Switch } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { deleteQuestion } from '../lib/core/data/delete-texts';
import { showFormErrors } from '../lib/core/data/form-errors';
import { useRouteParams } from '../main/routing/RouteView';
import { ask } from '../ui/confirm/ask';
import { Field, FieldGrid, FormSection } from '../ui/form/Field';
import { FormPage } from '../ui/form/FormPage';
import { DataSection } from '../ui/data/DataSection';
import { Button } from '../ui/page/Button';
import { NotFoundPage } from '../ui/page/NotFoundPage';
import { blankCount } from './blank-slots';
import { cardPayload, cardValues, type CardFormValues, newCardValues, validateCard } from './card-form-values';
import { CARD_TYPES, type Card } from './card-types';
import { archiveCard, cardDetail, deleteCard, restoreCard, saveCard } from './flashcard-requests';
import { TagPicker } from './TagPicker';

const BACK = { href: '/flashcards/database', label: 'Flashcards' };

function numberOrUndefined(text: string): number | undefined {
  if (text.trim() === '') return undefined;
  const value = Number(text);
  return Number.isFinite(value) ? value : undefined;
}

// Answer rows follow the front's blank count; the lists only ever grow, so
// answers for markers removed and typed again come back.
function PadTo(props: { form: FormStore<CardFormValues, undefined>; list: 'blankAnswers' | 'blankAlts'; count: number }) {
  createEffect(on(() => props.count, (count) => {
    const length = props.form.internal.fieldArrays[props.list]?.items.get().length ?? 0;
    for (let i = length; i < count; i += 1) insert(props.form, props.list, { value: '' });
  }));
  return null;
}

function CardForm(props: { card?: Card }) {
  const navigate = useNavigate();
  const editing = () => props.card !== undefined;
  const [form, { Field: FormField, FieldArray }] = createForm<CardFormValues>({
    initialValues: props.card ? cardValues(props.card) : newCardValues(),
    validate: (values: PartialValues<CardFormValues>) => validateCard(values as CardFormValues),
    validateOn: 'submit',
    revalidateOn: 'input',
  });
  const [busy, setBusy] = createSignal(false);
  const [actionError, setActionError] = createSignal('');
  const type = () => getValue(form, 'type') ?? 'true_false';
  const front = () => getValue(form, 'front') ?? '';
  const blanks = () => blankCount(front());
  const fuzzyOn = () => getValue(form, 'fuzzyMatch') === true;

  const submit = async (values: CardFormValues) => {
    try {
      const saved = cardPayload({ ...values, type: props.card?.type ?? values.type });
      await saveCard(props.card?.id, saved);
      reset(form, { initialValues: values });
      navigate('/flashcards/database');
    } catch (error) {
      showFormErrors(form, error, ['front', 'back', 'tags']);
    }
  };

  const act = async (work: () => Promise<unknown>) => {
    if (busy()) return;
    setBusy(true);
    setActionError('');
    try {
      await work();
      reset(form);
      navigate('/flashcards/database');
    } catch (error) {
      setActionError(errorText(error));
    } finally {
      setBusy(false);
    }
  };
  const secondary = () => {
    const card = props.card;
    if (!card) return undefined;
    return (
      <>
        <Button disabled={busy()} onClick={() => void act(() => (card.archivedAt ? restoreCard(card.id) : archiveCard(card.id)))}>
          {card.archivedAt ? 'Restore' : 'Archive'}
        </Button>
        <Button variant="danger" disabled={busy()}
          onClick={() => void (async () => {
            if (!(await ask(deleteQuestion({ kind: 'card' }, { extra: 'Its review history is deleted too.' })))) return;
            await act(() => deleteCard(card.id));
          })()}>
          Delete
        </Button>
        <Show when={actionError()}><p class="form-error" role="alert">{actionError()}</p></Show>
      </>
    );
  };

  return (
    <FormPage
      form={form}
      onSubmit={submit}
      back={BACK}
      title={editing() ? 'Edit card' : 'New card'}
      description="Write the prompt on the front and the answer fields below it; they follow the card type."
      submitLabel={editing() ? 'Save changes' : 'Create card'}
      secondaryActions={secondary()}
    >
      <FormSection title="Prompt" description="What you will be asked.">
        <FormField name="type">
          {(field, fieldProps) => (
            <Field label="Type" description={editing() ? 'Card type cannot change after creation.' : undefined} error={field.error}>
              {(control) => (
                <select {...fieldProps} {...control} class="input" value={field.value} disabled={editing()}>
                  <For each={CARD_TYPES}>{(entry) => <option value={entry.type}>{entry.label}</option>}</For>
                </select>
              )}
            </Field>
          )}
        </FormField>
        <FormField name="front">
          {(field, fieldProps) => (
            <Field label="Front" required error={field.error}>
              {(control) => (
                <textarea {...fieldProps} {...control} class="input" rows="4" value={field.value ?? ''}
                  placeholder={type() === 'fill_blank' ? 'e.g. The capital of France is __' : undefined} />
              )}
            </Field>
          )}
        </FormField>
        <FormField name="back">
          {(field, fieldProps) => (
            <Field label="Back" description="Shown after you answer." error={field.error}>
              {(control) => <textarea {...fieldProps} {...control} class="input" rows="3" value={field.value ?? ''} />}
            </Field>
          )}
        </FormField>
      </FormSection>

      <FormSection title="Answer" description="What counts as correct.">
        <Switch>
          <Match when={type() === 'true_false'}>
            <FormField name="boolAnswer" type="boolean">
              {(field) => (
                <fieldset class="form-section-fields">
                  <legend>Answer</legend>
                  <div class="row-wrap">
                    <label class="field-inline-line">
                      <input type="radio" name="boolAnswer" checked={field.value !== false} onChange={() => setValue(form, 'boolAnswer', true)} /> True
                    </label>
                    <label class="field-inline-line">
                      <input type="radio" name="boolAnswer" checked={field.value === false} onChange={() => setValue(form, 'boolAnswer', false)} /> False
                    </label>
                  </div>
                </fieldset>
              )}
            </FormField>
          </Match>
          <Match when={type() === 'multiple_choice'}>
            <FieldArray name="choices">
              {(array) => (
                <div class="field">
                  <p class="field-label">Choices — check every correct one.</p>
                  <ul class="choice-rows">
                    <For each={array.items}>
                      {(_, index) => (
                        <li class="choice-row">
                          <FormField name={`choices.${index()}.correct`} type="boolean">
                            {(field, fieldProps) => <input {...fieldProps} type="checkbox" aria-label="Correct answer" checked={field.value ?? false} />}
                          </FormField>
                          <FormField name={`choices.${index()}.text`}>
                            {(field, fieldProps) => <input {...fieldProps} class="input" aria-label="Choice text" value={field.value ?? ''} />}
                          </FormField>
                          <Button variant="ghost" size="sm" label="Remove choice" onClick={() => remove(form, 'choices', { at: index() })}>×</Button>
                        </li>
                      )}
                    </For>
                  </ul>
                  <p class="field-error" data-field-error="" id="choices-error" role={array.error ? 'alert' : undefined}>{array.error}</p>
                  <div>
                    <Button size="sm" disabled={array.items.length >= 10}
                      onClick={() => insert(form, 'choices', { value: { id: crypto.randomUUID(), text: '', correct: false } })}>Add choice</Button>
                  </div>
                </div>
              )}
            </FieldArray>
          </Match>
          <Match when={type() === 'fill_blank'}>
            <Show when={blanks() > 0} fallback={<p class="muted">Type two underscores (__) in the Front where each blank goes, then enter its answer here.</p>}>
              <p class="muted">
                Enter the correct answer for each blank, in the order they appear in the Front ({blanks()} blank{blanks() === 1 ? '' : 's'}).
                Alternatives are other accepted answers, separated by commas.
              </p>
            </Show>
            <FieldArray name="blankAlts">{() => <PadTo form={form} list="blankAlts" count={blanks()} />}</FieldArray>
            <FieldArray name="blankAnswers">
              {(array) => (
                <>
                  <PadTo form={form} list="blankAnswers" count={blanks()} />
                  <Index each={Array.from({ length: blanks() })}>
                    {(_, n) => (
                      <FieldGrid>
                        <FormField name={`blankAnswers.${n}`}>
                          {(field, fieldProps) => <input {...fieldProps} class="input" aria-label={`Blank ${n + 1} answer`} placeholder={`Blank ${n + 1} answer`} value={field.value ?? ''} />}
                        </FormField>
                        <FormField name={`blankAlts.${n}`}>
                          {(field, fieldProps) => <input {...fieldProps} class="input" aria-label={`Blank ${n + 1} alternatives`} placeholder="Alternatives (comma-separated)" value={field.value ?? ''} />}
                        </FormField>
                      </FieldGrid>
                    )}
                  </Index>
                  <p class="field-error" data-field-error="" role={array.error ? 'alert' : undefined}>{array.error}</p>
                </>
              )}
            </FieldArray>
          </Match>
          <Match when={type() === 'free_text'}>
            <FormField name="freeText">
              {(field, fieldProps) => (
                <Field label="Accepted answers" description="One per line. Leave empty to grade yourself after revealing." error={field.error}>
                  {(control) => <textarea {...fieldProps} {...control} class="input" rows="3" value={field.value ?? ''} />}
                </Field>
              )}
            </FormField>
          </Match>
          <Match when={type() === 'numeric'}>
            <FieldGrid>
              <FormField name="numericAnswer" type="number">
                {(field) => (
                  <Field label="Answer" error={field.error}>
                    {(control) => <input {...control} class="input" type="number" step="any" value={field.value ?? ''}
                      onInput={(event) => setValue(form, 'numericAnswer', numberOrUndefined(event.currentTarget.value))} />}
                  </Field>
                )}
              </FormField>
              <FormField name="tolerance" type="number">
                {(field) => (
                  <Field label="Tolerance" error={field.error}>
                    {(control) => <input {...control} class="input" type="number" min="0" step="any" value={field.value ?? ''}
                      onInput={(event) => setValue(form, 'tolerance', numberOrUndefined(event.currentTarget.value))} />}
                  </Field>
                )}
              </FormField>
            </FieldGrid>
          </Match>
        </Switch>
        <Show when={type() === 'fill_blank' || type() === 'free_text'}>
          <FormField name="fuzzyMatch" type="boolean">
            {(field) => (
              <div class="field">
                <Toggle class="switch" checked={field.value ?? false} onChange={(on) => setValue(form, 'fuzzyMatch', on)}>
                  <Toggle.Input class="visually-hidden" />
                  <Toggle.Control class="switch-control"><Toggle.Thumb class="switch-thumb" /></Toggle.Control>
                  <Toggle.Label>Accept near matches</Toggle.Label>
                </Toggle>
                <p class="field-description">Forgive typos: answers within a few edits of an accepted one count as correct.</p>
              </div>
            )}
          </FormField>
          <Show when={fuzzyOn()}>
            <FormField name="fuzzyDistance" type="number">
              {(field) => (
                <Field label="Max edits (Levenshtein)" error={field.error}>
                  {(control) => <input {...control} class="input" type="number" min="1" max="5" step="1" value={field.value ?? ''}
                    onInput={(event) => setValue(form, 'fuzzyDistance', numberOrUndefined(event.currentTarget.value))} />}
                </Field>
              )}
            </FormField>
          </Show>
        </Show>
      </FormSection>

      <FormSection title="Organise" description="Tags group cards for focused review.">
        <FormField name="tags" type="string[]">
          {(field) => (
            <div class="field">
              <label class="field-label" for="card-tags">Tags</label>
              <TagPicker id="card-tags" describedBy="card-tags-desc" initialTags={props.card?.tags ?? []}
                names={field.value ?? []} onNames={(names) => setValue(form, 'tags', names)} />
              <p id="card-tags-desc" class="field-description">Pick existing tags or type a new one; new tags are created automatically.</p>
              <p class="field-error" data-field-error="">{field.error}</p>
            </div>
          )}
        </FormField>
      </FormSection>
    </FormPage>
  );
}

export function NewCardPage() {
  return <CardForm />;
}

/** The edit page: the card's form, its loading state or the not-found page. */
export function EditCardPage() {
  const params = useRouteParams();
  return (
    <DataSection what="card">
      <EditCard cardId={params().cardId ?? ''} />
    </DataSection>
  );
}

function EditCard(props: { cardId: string }) {
  const card = createAsync(() => cardDetail(props.cardId));
  // Once loaded, the card stays on screen (a deletion from this page ends by leaving it).
  let kept: Card | undefined;
  const shown = () => {
    const value = card();
    if (value) kept = value;
    return kept;
  };
  return (
    <Show when={shown()} fallback={<NotFoundPage title="Card not found" message="This card no longer exists." backHref="/flashcards/database" backLabel="Flashcards" />}>
      {(loaded) => <CardForm card={loaded()} />}
    </Show>
  );
}
