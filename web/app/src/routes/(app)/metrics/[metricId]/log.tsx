import { Show } from 'solid-js';
import { useRouteParams } from '../../../../main/routing/RouteView';
import { MetricLogPage } from '../../../../metrics/MetricLogPage';
import { metricById } from '../../../../metrics/metric-requests';

export const warmup = ({ params }: { params: Record<string, string> }) => {
  if (params.metricId) void metricById(params.metricId).catch(() => undefined);
};

export default function MetricLogPageRoute() {
  const params = useRouteParams();
  return <Show when={params().metricId} keyed>{(metricId) => <MetricLogPage metricId={metricId} />}</Show>;
}
