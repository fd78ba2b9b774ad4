import { Show } from 'solid-js';
import { useRouteParams } from '../../../../main/routing/RouteView';
import { MetricPage } from '../../../../metrics/MetricPage';
import { metricById } from '../../../../metrics/metric-requests';

export const warmup = ({ params }: { params: Record<string, string> }) => {
  if (params.metricId) void metricById(params.metricId).catch(() => undefined);
};

export default function MetricPageRoute() {
  const params = useRouteParams();
  return <Show when={params().metricId} keyed>{(metricId) => <MetricPage metricId={metricId} />}</Show>;
}
