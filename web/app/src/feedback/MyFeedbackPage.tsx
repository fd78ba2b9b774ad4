import './feedback.css';
import { A } from '@solidjs/router';
import { For, Show } from 'solid-js';
import { createCursorList } from '../lib/core/data/cursor-list';
import { DataSection } from '../ui/data/DataSection';
import { ShowMore } from '../ui/data/ShowMore';
import { buttonClass } from '../ui/page/Button';
import { EmptyState } from '../ui/page/EmptyState';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { myFeedback } from './feedback-requests';
import { FeedbackRow } from './FeedbackRow';

function MyFeedbackList() {
  const list = createCursorList((_: object, cursor) => myFeedback(cursor), () => ({}));
  return (
    <Show
      when={list.items().length > 0}
      fallback={<EmptyState message="You haven't sent any feedback yet." action={<A class={buttonClass('primary')} href="/feedback">Send feedback</A>} />}
    >
      <ul class="feedback-list">
        <For each={list.items()}>{(feedback) => <FeedbackRow feedback={feedback} href={`/feedback/${feedback.id}`} />}</For>
      </ul>
      <ShowMore list={list} label="More feedback" />
    </Show>
  );
}

export function MyFeedbackPage() {
  return (
    <PageContainer>
      <PageHeader title="Your feedback" description="What you've sent us and any replies."
        actions={<A class={buttonClass('primary')} href="/feedback">New feedback</A>} />
      <DataSection what="your feedback"><MyFeedbackList /></DataSection>
    </PageContainer>
  );
}
