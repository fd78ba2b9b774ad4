import { useLocation } from '@solidjs/router';
import { createEffect, ErrorBoundary, on, onCleanup, onMount, Suspense, type JSX } from 'solid-js';
import type { Account } from '../../main/session/account';
import { LoadingLine } from '../data/LoadingLine';
import { sectionLabelFor } from './app-list';
import { documentTitle } from './document-title';
import { explicitTitle } from './page-title';
import { PageErrorPanel } from './PageErrorPanel';
import { Sidebar } from './Sidebar';
import { startRefreshProblemToaster } from '../../lib/core/toasts/refresh-problem-toaster';
import { ToastRegion } from '../toasts/ToastRegion';
import { CommandsHost } from '../commands/CommandsHost';
import { TimerAlarm } from '../../timers/TimerAlarm';

/** Moves focus to the main area after a navigation, unless it is already inside it or in a dialog. */
function focusMainAfterNavigation(main: HTMLElement): void {
  const active = document.activeElement;
  if (active && (main.contains(active) || active.closest('[role="dialog"], [role="alertdialog"]'))) return;
  main.focus({ preventScroll: true });
}

/** The signed-in frame: skip link, sidebar or bottom bar, and the main area. */
export function AppLayout(props: { account: Account; children: JSX.Element }) {
  const location = useLocation();
  let main!: HTMLElement;

  let titleFrame = 0;
  const updateTitle = () => {
    cancelAnimationFrame(titleFrame);
    titleFrame = requestAnimationFrame(() => {
      const heading = main.querySelector('h1');
      document.title = documentTitle(explicitTitle(), heading?.textContent ?? null, location.pathname);
    });
  };
  onCleanup(startRefreshProblemToaster());
  onMount(() => {
    const observer = new MutationObserver(updateTitle);
    observer.observe(main, { childList: true, subtree: true, characterData: true });
    onCleanup(() => {
      observer.disconnect();
      cancelAnimationFrame(titleFrame);
    });
  });
  createEffect(on(explicitTitle, updateTitle));
  createEffect(on(() => location.pathname, (_path, previous) => {
    updateTitle();
    if (previous !== undefined) requestAnimationFrame(() => focusMainAfterNavigation(main));
  }));

  return (
    <div class="app-layout">
      <a href="#main" class="skip-link" onClick={(event) => { event.preventDefault(); main.focus(); }}>Skip to content</a>
      <Sidebar account={props.account} />
      <main id="main" tabindex="-1" ref={main}>
        <ErrorBoundary fallback={(error, reset) => <PageErrorPanel error={error} retry={reset} />}>
          <Suspense fallback={<LoadingLine hiddenTitle={sectionLabelFor(location.pathname) ?? 'Loading'} />}>
            {props.children}
          </Suspense>
        </ErrorBoundary>
      </main>
      <CommandsHost account={props.account} />
      <ToastRegion name="refresh-problems" place="bottom" />
      <ToastRegion name="undo-toast" place="bottom" />
      <TimerAlarm />
    </div>
  );
}
