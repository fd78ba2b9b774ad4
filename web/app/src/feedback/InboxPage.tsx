import './feedback.css';
import { useSearchParams } from '@solidjs/router';
import { createSignal, For, Show } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { createCursorList } from '../lib/core/data/cursor-list';
import { DataSection } from '../ui/data/DataSection';
import { ShowMore } from '../ui/data/ShowMore';
import { Field, FormError } from '../ui/form/Field';
import { Button } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { inboxFeedback, markFeedbackSeen, type FeedbackCategory, type InboxFilter } from './feedback-requests';
import { CATEGORY_LABELS, OFFERED_CATEGORIES } from './feedback-texts';
import { FeedbackRow } from './FeedbackRow';

const STATUSES = [
  { value: 'new', label: 'New' },
  { value: 'reviewed', label: 'Reviewed' },
  { value: 'archived', label: 'Archived' },
  { value: 'all', label: 'All' },
] as const;

type Status = (typeof STATUSES)[number]['value'];

function InboxList(props: { filter: InboxFilter }) {
  const list = createCursorList((filter: InboxFilter, cursor) => inboxFeedback(filter, cursor), () => props.filter);
  const [failure, setFailure] = createSignal('');
  const mark = (id: string, seen: boolean) => {
    setFailure('');
    markFeedbackSeen(id, seen).catch((error) => setFailure(errorText(error)));
  };
  return (
    <Show when={list.items().length > 0} fallback={<EmptyState variant="inline" message="No feedback here." live />}>
      <FormError message={failure()} />
      <ul class="feedback-list">
        <For each={list.items()}>
          {(feedback) => (
            <FeedbackRow feedback={feedback} href={`/feedback/${feedback.id}?from=admin`} showSender unreadLabel="Unread"
              actions={feedback.unread
                ? <Button size="sm" variant="ghost" onClick={() => mark(feedback.id, true)}>Mark as read</Button>
                : <Button size="sm" variant="ghost" onClick={() => mark(feedback.id, false)}>Mark as unread</Button>} />
          )}
        </For>
      </ul>
      <ShowMore list={list} label="More feedback" />
    </Show>
  );
}

/** The administrators' inbox: everyone's feedback without poll comments, by status and category. */
export function InboxPage() {
  const [query, setQuery] = useSearchParams<{ status?: string; category?: string }>();
  const status = (): Status => (STATUSES.some((s) => s.value === query.status) ? (query.status as Status) : 'new');
  const category = (): FeedbackCategory | undefined =>
    OFFERED_CATEGORIES.some((c) => c.value === query.category) ? (query.category as FeedbackCategory) : undefined;
  const filter = (): InboxFilter => ({ status: status(), standalone: true, ...(category() ? { category: category() } : {}) });
  return (
    <PageContainer>
      <PageHeader title="Feedback inbox" back={{ href: '/admin', label: 'Admin' }}
        description="Bug reports, ideas and messages, newest first. Poll comments are on each poll's results." />
      <div class="row-wrap inbox-filters">
        <Field label="Status">
          {(control) => (
            <select {...control} value={status()} onChange={(event) => setQuery({ status: event.currentTarget.value })}>
              <For each={STATUSES}>{(s) => <option value={s.value}>{s.label}</option>}</For>
            </select>
          )}
        </Field>
        <Field label="Category">
          {(control) => (
            <select {...control} value={category() ?? ''} onChange={(event) => setQuery({ category: event.currentTarget.value || undefined })}>
              <option value="">All categories</option>
              <For each={OFFERED_CATEGORIES}>{(c) => <option value={c.value}>{CATEGORY_LABELS[c.value]}</option>}</For>
            </select>
          )}
        </Field>
      </div>
      <DataSection what="the inbox"><InboxList filter={filter()} /></DataSection>
    </PageContainer>
  );
}
