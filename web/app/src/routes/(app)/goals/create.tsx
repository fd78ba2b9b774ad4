import { useSearchParams } from '@solidjs/router';
import { GoalFormPage } from '../../../goals/GoalFormPage';
import type { GoalPrefill } from '../../../goals/SetGoalButton';
import { metricList } from '../../../metrics/metric-requests';

export const warmup = () => void metricList({ q: '' }, undefined).catch(() => undefined);

export default function GoalCreateRoute() {
  const [params] = useSearchParams<GoalPrefill>();
  return <GoalFormPage prefill={{ ...params }} />;
}
