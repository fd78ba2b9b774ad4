import { useRouteParams } from '../../../../main/routing/RouteView';
import { ArchivedCardsPage } from '../../../../projects/cards/ArchivedCardsPage';
import { WithProject } from '../../../../projects/ProjectRoute';

export default function ArchivedCardsRoute() {
  const params = useRouteParams();
  return <WithProject projectId={params().projectId}>{(project) => <ArchivedCardsPage project={project} />}</WithProject>;
}
