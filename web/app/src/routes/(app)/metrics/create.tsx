import { MetricCreatePage } from '../../../metrics/MetricCreatePage';
import { unitSearch } from '../../../metrics/metric-requests';

export const warmup = () => void unitSearch('', undefined).catch(() => undefined);

export default MetricCreatePage;
