import { Show } from 'solid-js';
import { useRouteParams } from '../../../../../main/routing/RouteView';
import { MetricHistoryPage } from '../../../../../metrics/MetricHistoryPage';
import { metricById } from '../../../../../metrics/metric-requests';

export const warmup = ({ params }: { params: Record<string, string> }) => {
  if (params.metricId) void metricById(params.metricId).catch(() => undefined);
};

export default function MetricHistoryRoute() {
  const params = useRouteParams();
  return <Show when={params().metricId} keyed>{(metricId) => <MetricHistoryPage metricId={metricId} />}</Show>;
}
