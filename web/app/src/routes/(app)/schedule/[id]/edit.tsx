import { useSearchParams } from '@solidjs/router';
import { Show } from 'solid-js';
import { useRouteParams } from '../../../../main/routing/RouteView';
import { createAccountDay } from '../../../../schedule/account-day';
import { scheduleValues } from '../../../../schedule/schedule-form';
import { ScheduleFormPage } from '../../../../schedule/ScheduleFormPage';
import { ScheduleLoad } from '../../../../schedule/ScheduleLoad';
import { scheduleRead } from '../../../../schedule/schedule-requests';
import '../../../../schedule/schedule.css';

export const warmup = ({ params }: { params: Record<string, string> }) => {
  if (params.id) void scheduleRead(params.id).catch(() => undefined);
};

const DATE = /^\d{4}-\d{2}-\d{2}$/;

export default function EditSchedule() {
  const params = useRouteParams();
  const [query] = useSearchParams<{ from?: string }>();
  const day = createAccountDay();
  return (
    <Show when={day.account()}>
      <ScheduleLoad id={params().id!}>
        {(schedule) => {
          const from = query.from && DATE.test(query.from) && schedule.freq !== 'once' ? query.from : undefined;
          const initial = { ...scheduleValues(schedule), ...(from ? { startsOn: from } : {}) };
          return (
            <ScheduleFormPage mode={from ? { kind: 'split', schedule, from } : { kind: 'edit', schedule }} initial={initial}
              today={day.today()} weekStartDay={day.weekStartDay()} />
          );
        }}
      </ScheduleLoad>
    </Show>
  );
}
