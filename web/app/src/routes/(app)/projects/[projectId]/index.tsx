import { Show } from 'solid-js';
import { useRouteParams } from '../../../../main/routing/RouteView';
import { BoardPage } from '../../../../projects/board/BoardPage';
import { projectBoard } from '../../../../projects/project-requests';

export const warmup = ({ params }: { params: Record<string, string> }) => {
  if (params.projectId) void projectBoard(params.projectId).catch(() => undefined);
};

export default function BoardRoute() {
  const params = useRouteParams();
  return <Show when={params().projectId} keyed>{(projectId) => <BoardPage projectId={projectId} />}</Show>;
}
