import { Show } from 'solid-js';
import { GoalPage } from '../../../../goals/GoalPage';
import { goalById } from '../../../../goals/goal-requests';
import { useRouteParams } from '../../../../main/routing/RouteView';

export const warmup = ({ params }: { params: Record<string, string> }) => {
  if (params.goalId) void goalById(params.goalId).catch(() => undefined);
};

export default function GoalRoute() {
  const params = useRouteParams();
  return <Show when={params().goalId} keyed>{(goalId) => <GoalPage goalId={goalId} />}</Show>;
}
