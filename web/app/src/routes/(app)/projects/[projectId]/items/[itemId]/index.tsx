import { useRouteParams } from '../../../../../../main/routing/RouteView';
import { CardPage } from '../../../../../../projects/cards/CardPage';
import { WithCard } from '../../../../../../projects/ProjectRoute';

export default function CardRoute() {
  const params = useRouteParams();
  return <WithCard projectId={params().projectId} itemId={params().itemId}>{(project, card) => <CardPage project={project} card={card} />}</WithCard>;
}
