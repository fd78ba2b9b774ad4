import { Show } from 'solid-js';
import { AllSchedulesPage } from '../../../schedule/AllSchedulesPage';
import { createAccountDay } from '../../../schedule/account-day';
import { scheduleList } from '../../../schedule/schedule-requests';

export const warmup = ({ query }: { query: URLSearchParams }) =>
  void scheduleList(query.get('archived') === '1' ? 'past' : 'active', undefined).catch(() => undefined);

export default function AllSchedules() {
  const day = createAccountDay();
  return <Show when={day.account()}><AllSchedulesPage today={day.today()} weekStartDay={day.weekStartDay()} /></Show>;
}
