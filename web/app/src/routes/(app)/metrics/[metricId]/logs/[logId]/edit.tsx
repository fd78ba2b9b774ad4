import { Show } from 'solid-js';
import { useRouteParams } from '../../../../../../main/routing/RouteView';
import { EntryEditPage } from '../../../../../../metrics/EntryEditPage';
import { entryById, metricById } from '../../../../../../metrics/metric-requests';

export const warmup = ({ params }: { params: Record<string, string> }) => {
  if (!params.metricId || !params.logId) return;
  void metricById(params.metricId).catch(() => undefined);
  void entryById(params.metricId, params.logId).catch(() => undefined);
};

export default function EntryEditRoute() {
  const params = useRouteParams();
  return (
    <Show when={`${params().metricId}/${params().logId}`} keyed>
      {(_key) => <EntryEditPage metricId={params().metricId!} logId={params().logId!} />}
    </Show>
  );
}
