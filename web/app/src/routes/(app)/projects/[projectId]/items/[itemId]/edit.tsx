import { useRouteParams } from '../../../../../../main/routing/RouteView';
import { CardFormPage } from '../../../../../../projects/cards/CardFormPage';
import { WithCard } from '../../../../../../projects/ProjectRoute';

export default function EditCardRoute() {
  const params = useRouteParams();
  return <WithCard projectId={params().projectId} itemId={params().itemId}>{(project, card) => <CardFormPage project={project} card={card} />}</WithCard>;
}
