import '../../feedback/feedback.css';
import { createAsync, useLocation } from '@solidjs/router';
import { createEffect, on, Show } from 'solid-js';
import { refresh } from '../../lib/core/data/refresh';
import { unreadFeedback } from '../../feedback/feedback-requests';

/** The administrator's pulsing dot while the feedback inbox has unread threads; read again on every navigation. */
export function InboxDot() {
  const location = useLocation();
  const counts = createAsync(() => unreadFeedback());
  createEffect(on(() => location.pathname, () => void refresh('feedback:unread'), { defer: true }));
  return (
    <Show when={(counts()?.inbox ?? 0) > 0}>
      <span class="inbox-dot" role="img" aria-label="You have unread feedback in the inbox" />
    </Show>
  );
}
