import { useSearchParams } from '@solidjs/router';
import { Show } from 'solid-js';
import { useRouteParams } from '../../../../main/routing/RouteView';
import { PageContainer } from '../../../../ui/page/PageContainer';
import { PageHeader } from '../../../../ui/page/PageHeader';
import { MovePage } from '../../../../schedule/MovePage';
import { ScheduleLoad } from '../../../../schedule/ScheduleLoad';
import { scheduleRead } from '../../../../schedule/schedule-requests';

export const warmup = ({ params }: { params: Record<string, string> }) => {
  if (params.id) void scheduleRead(params.id).catch(() => undefined);
};

const DATE = /^\d{4}-\d{2}-\d{2}$/;
const TIME = /^\d{2}:\d{2}$/;

export default function MoveOccurrence() {
  const params = useRouteParams();
  const [query] = useSearchParams<{ date?: string; to?: string; time?: string }>();
  return (
    <Show when={query.date && DATE.test(query.date)} fallback={
      <PageContainer>
        <PageHeader title="Move occurrence" back={{ href: '/schedule', label: 'Schedule' }}
          description="Open the occurrence on the calendar and choose Move there." />
      </PageContainer>
    }>
      <ScheduleLoad id={params().id!}>
        {(schedule) => (
          <MovePage schedule={schedule} originalDate={query.date!} to={query.to && DATE.test(query.to) ? query.to : undefined}
            time={query.time && TIME.test(query.time) ? query.time : undefined} />
        )}
      </ScheduleLoad>
    </Show>
  );
}
