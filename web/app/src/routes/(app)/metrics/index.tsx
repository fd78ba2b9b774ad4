import { recentRange, MetricsListPage } from '../../../metrics/MetricsListPage';
import { allMetricDays, metricList } from '../../../metrics/metric-requests';
import { todayIn, timeZoneOf } from '../../../lib/core/time/account-time';

export const warmup = () => {
  void metricList({ archivedOnly: false }, undefined).catch(() => undefined);
  void allMetricDays(recentRange(todayIn(timeZoneOf(undefined)))).catch(() => undefined);
};

export default MetricsListPage;
