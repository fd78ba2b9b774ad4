import { useBeforeLeave } from '@solidjs/router';
import { onCleanup } from 'solid-js';
import { isLeaving } from '../../lib/core/api/page-leave';
import { ask, LEAVE_QUESTION } from '../confirm/ask';

/**
 * While `unsaved()` holds, leaving the page asks first: a navigation inside
 * the application with the shared leave question, closing the window with the
 * browser's own.
 */
export function useLeaveGuard(unsaved: () => boolean): void {
  useBeforeLeave((event) => {
    if (event.defaultPrevented || !unsaved()) return;
    event.preventDefault();
    void ask(LEAVE_QUESTION).then((leave) => {
      if (leave) event.retry(true);
    });
  });

  const onBeforeUnload = (event: BeforeUnloadEvent) => {
    if (!unsaved() || isLeaving()) return;
    event.preventDefault();
    event.returnValue = '';
  };
  window.addEventListener('beforeunload', onBeforeUnload);
  onCleanup(() => window.removeEventListener('beforeunload', onBeforeUnload));
}
