import { useLocation } from '@solidjs/router';
import { Show } from 'solid-js';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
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
      <Show when={timer()} keyed fallback={
        <StartTimer notice={location.state?.deleted ? `Deleted timer “${location.state.deleted}”.` : undefined} />
      }>
        {(state) => <RunningTimer state={state} />}
      </Show>
    </PageContainer>
  );
}
