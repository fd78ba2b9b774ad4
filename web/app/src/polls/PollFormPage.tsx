import './polls.css';
import { createAsync, useNavigate } from '@solidjs/router';
import { signedInAccount } from '../main/session/signed-in-account';
import { createSignal, For, Show } from 'solid-js';
import { mapFormErrors } from '../lib/core/data/form-errors';
import { DataSection } from '../ui/data/DataSection';
import { Field, FormError } from '../ui/form/Field';
import { useLeaveGuard } from '../ui/form/leave-guard';
import { Button, buttonClass } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { checkDraft, draftOf, emptyDraft, MAX_PROPOSALS, newProposal, type PollDraft, type PollDraftErrors } from './poll-form';
import { createPoll, pollRead, updatePoll } from './poll-requests';

/** The account's time zone, else the device's. */
function useTimeZone() {
  const account = createAsync(() => signedInAccount());
  return () => account()?.timezone || Intl.DateTimeFormat().resolvedOptions().timeZone;
}

function PollForm(props: { pollId?: string; initial: PollDraft; timeZone: string }) {
  const navigate = useNavigate();
  const [draft, setDraft] = createSignal<PollDraft>(props.initial);
  const [errors, setErrors] = createSignal<PollDraftErrors>({ itemTitles: {} });
  const [general, setGeneral] = createSignal('');
  const [busy, setBusy] = createSignal(false);
  const [saved, setSaved] = createSignal(false);
  const initial = JSON.stringify(props.initial);
  useLeaveGuard(() => !saved() && !busy() && JSON.stringify(draft()) !== initial);
  const change = (patch: Partial<PollDraft>) => setDraft({ ...draft(), ...patch });
  const changeItem = (key: string, patch: { title?: string; description?: string }) =>
    change({ items: draft().items.map((item) => (item.key === key ? { ...item, ...patch } : item)) });
  const moveItem = (index: number, step: number) => {
    const items = [...draft().items];
    const [item] = items.splice(index, 1);
    items.splice(index + step, 0, item!);
    change({ items });
  };

  const submit = async (event: SubmitEvent) => {
    event.preventDefault();
    const checked = checkDraft(draft(), props.timeZone);
    setErrors(checked.errors);
    setGeneral('');
    if (!checked.body) {
      requestAnimationFrame(() => document.querySelector<HTMLElement>('.poll-form [aria-invalid="true"]')?.focus());
      return;
    }
    setBusy(true);
    try {
      if (props.pollId) await updatePoll(props.pollId, checked.body);
      else await createPoll(checked.body);
      setSaved(true);
      navigate('/admin/polls');
    } catch (error) {
      const mapped = mapFormErrors(error, ['title', 'closes', 'items'], { endDate: 'closes' });
      setErrors({ ...mapped.fields, itemTitles: {} });
      setGeneral(mapped.general ?? '');
    } finally {
      setBusy(false);
    }
  };

  return (
    <form class="form-page poll-form" noValidate onSubmit={(event) => void submit(event)} aria-busy={busy() || undefined}>
      <Field label="Title" required error={errors().title}>
        {(control) => <input {...control} type="text" maxLength={200} value={draft().title} onInput={(e) => change({ title: e.currentTarget.value })} />}
      </Field>
      <Field label="Introduction" description="What voters see at the top of the page.">
        {(control) => <textarea {...control} rows={3} value={draft().description} onInput={(e) => change({ description: e.currentTarget.value })} />}
      </Field>
      <Field label="Closes" error={errors().closes}
        description="Optional. After this moment voting closes and no more votes are accepted. Leave empty to close it manually.">
        {(control) => <input {...control} type="datetime-local" value={draft().closes} onInput={(e) => change({ closes: e.currentTarget.value })} />}
      </Field>
      <fieldset class="form-section">
        <legend><h2>Proposals</h2></legend>
        <p class="muted">Voters see these in a random order each. Describe what it would do in a sentence or two.</p>
        <ol class="proposal-list">
          <For each={draft().items}>
            {(item, index) => (
              <li class="proposal-fields">
                <h3>Proposal {index() + 1}</h3>
                <Field label={`Proposal ${index() + 1} title`} hiddenLabel required error={errors().itemTitles[item.key]}>
                  {(control) => <input {...control} type="text" maxLength={200} placeholder="Title" value={item.title}
                    onInput={(e) => changeItem(item.key, { title: e.currentTarget.value })} />}
                </Field>
                <Field label="Details (optional)">
                  {(control) => <textarea {...control} rows={2} value={item.description}
                    onInput={(e) => changeItem(item.key, { description: e.currentTarget.value })} />}
                </Field>
                <div class="row-wrap">
                  <Button size="sm" variant="ghost" disabled={index() === 0} onClick={() => moveItem(index(), -1)}>Move up</Button>
                  <Button size="sm" variant="ghost" disabled={index() === draft().items.length - 1} onClick={() => moveItem(index(), 1)}>Move down</Button>
                  <Button size="sm" variant="ghost" onClick={() => change({ items: draft().items.filter((other) => other.key !== item.key) })}>Remove proposal</Button>
                </div>
              </li>
            )}
          </For>
        </ol>
        <Button disabled={draft().items.length >= MAX_PROPOSALS} onClick={() => change({ items: [...draft().items, newProposal()] })}>Add proposal</Button>
        <Show when={errors().items || draft().items.length >= MAX_PROPOSALS}>
          <p class="field-error">{errors().items ?? `At most ${MAX_PROPOSALS} proposals.`}</p>
        </Show>
      </fieldset>
      <FormError message={general()} />
      <p class="muted">Saved as a draft. Voters see it only after you start it, and its proposals lock at that point.</p>
      <footer class="form-page-footer">
        <div class="row-wrap">
          <a class={buttonClass('secondary')} href="/admin/polls">Cancel</a>
          <button type="submit" class={buttonClass('primary')} disabled={busy()}>
            {busy() ? 'Saving…' : props.pollId ? 'Save draft' : 'Create draft'}
          </button>
        </div>
      </footer>
    </form>
  );
}

export function CreatePollPage() {
  const timeZone = useTimeZone();
  return (
    <PageContainer>
      <PageHeader title="New poll" back={{ href: '/admin/polls', label: 'Polls' }} />
      <PollForm initial={emptyDraft()} timeZone={timeZone()} />
    </PageContainer>
  );
}

function EditPoll(props: { id: string }) {
  const poll = createAsync(() => pollRead(props.id));
  const timeZone = useTimeZone();
  return (
    <Show when={poll()}>
      {(shown) => (
        <Show when={shown().status === 'draft'} fallback={<EmptyState message="Only a draft poll can be edited." />}>
          <PollForm pollId={shown().id} initial={draftOf(shown(), timeZone())} timeZone={timeZone()} />
        </Show>
      )}
    </Show>
  );
}

export function EditPollPage(props: { id: string }) {
  return (
    <PageContainer>
      <PageHeader title="Edit poll" back={{ href: '/admin/polls', label: 'Polls' }} />
      <DataSection what="the poll"><EditPoll id={props.id} /></DataSection>
    </PageContainer>
  );
}
