import { createAsync } from '@solidjs/router';
import { type JSX, Show } from 'solid-js';
import { ApiRequestError } from '../lib/core/api/api-request-error';
import { DataSection } from '../ui/data/DataSection';
import { NotFoundPage } from '../ui/page/NotFoundPage';
import { scheduleRead, type Schedule } from './schedule-requests';

function scheduleOrNothing(id: string): Promise<Schedule | null> {
  return scheduleRead(id).catch((error: unknown) => {
    if (error instanceof ApiRequestError && error.code === 'not_found') return null;
    throw error;
  });
}

/** Reads one schedule for a page; a schedule that is gone shows "Schedule not found". */
export function ScheduleLoad(props: { id: string; children: (schedule: Schedule) => JSX.Element }) {
  return (
    <DataSection what="the schedule">
      {(() => {
        const schedule = createAsync(() => scheduleOrNothing(props.id));
        return (
          <Show when={schedule() !== undefined}>
            <Show when={schedule()} fallback={
              <NotFoundPage title="Schedule not found" message="This schedule no longer exists." backHref="/schedule" backLabel="Schedule" />}>
              {(s) => props.children(s())}
            </Show>
          </Show>
        );
      })()}
    </DataSection>
  );
}
