import { useSearchParams } from '@solidjs/router';
import { Show } from 'solid-js';
import { createAccountDay } from '../../../schedule/account-day';
import { newScheduleValues } from '../../../schedule/schedule-form';
import { ScheduleFormPage } from '../../../schedule/ScheduleFormPage';
import '../../../schedule/schedule.css';

export default function CreateSchedule() {
  const day = createAccountDay();
  const [params] = useSearchParams<Record<string, string>>();
  return (
    <Show when={day.account()}>
      <ScheduleFormPage mode={{ kind: 'create' }} initial={newScheduleValues(day.today(), { ...params })} today={day.today()}
        weekStartDay={day.weekStartDay()} />
    </Show>
  );
}
