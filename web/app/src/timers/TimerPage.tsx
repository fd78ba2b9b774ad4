import { A, useLocation } from '@solidjs/router';
import { Show } from 'solid-js';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { savedNotice } from './finish-timer';
import { RunningTimer } from './RunningTimer';
import { StartTimer } from './StartTimer';
import { timer } from './timer-store';
import './timers.css';

/** `/timers`: the running timer, or the page to start one. */
export function TimerPage() {
  const location = useLocation<{ deleted?: string }>();
  return (
    <PageContainer>
      <PageHeader title="Timers" />
      <Show when={savedNotice()}>
        {(notice) => <p role="status" class="timer-saved">{notice().text} <A href={notice().href}>View entry</A></p>}
      </Show>
      <Show when={timer()} fallback={
        <StartTimer notice={location.state?.deleted ? `Deleted timer “${location.state.deleted}”.` : undefined} />
      }>
        {/* Not keyed: the state is read again every tick, and the view keeps its own state (the link form). */}
        {(state) => <RunningTimer state={state()} />}
      </Show>
    </PageContainer>
  );
}
