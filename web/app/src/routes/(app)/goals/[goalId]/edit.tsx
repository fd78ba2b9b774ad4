import { createAsync, Navigate } from '@solidjs/router';
import { Show } from 'solid-js';
import { GoalFormPage } from '../../../../goals/GoalFormPage';
import { goalById } from '../../../../goals/goal-requests';
import { useRouteParams } from '../../../../main/routing/RouteView';
import { DataSection } from '../../../../ui/data/DataSection';
import { NotFoundPage } from '../../../../ui/page/NotFoundPage';

export const warmup = ({ params }: { params: Record<string, string> }) => {
  if (params.goalId) void goalById(params.goalId).catch(() => undefined);
};

function GoalEdit(props: { goalId: string }) {
  const goal = createAsync(() => goalById(props.goalId));
  return (
    <DataSection what="this goal">
      <Show when={goal()} fallback={<NotFoundPage title="Goal not found" message="This goal no longer exists." backHref="/goals" backLabel="Goals" />}>
        {(found) => (
          // Nutrition goals are set on the nutrition targets page.
          <Show when={found().source !== 'nutrition'} fallback={<Navigate href="/nutrition/targets" />}>
            <GoalFormPage goal={found()} />
          </Show>
        )}
      </Show>
    </DataSection>
  );
}

export default function GoalEditRoute() {
  const params = useRouteParams();
  return <Show when={params().goalId} keyed>{(goalId) => <GoalEdit goalId={goalId} />}</Show>;
}
