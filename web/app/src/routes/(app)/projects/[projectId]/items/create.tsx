import { useSearchParams } from '@solidjs/router';
import { useRouteParams } from '../../../../../main/routing/RouteView';
import { CardFormPage } from '../../../../../projects/cards/CardFormPage';
import { WithProject } from '../../../../../projects/ProjectRoute';

export default function NewCardRoute() {
  const params = useRouteParams();
  const [search] = useSearchParams();
  const status = () => (typeof search.status === 'string' ? search.status : undefined);
  return <WithProject projectId={params().projectId}>{(project) => <CardFormPage project={project} status={status()} />}</WithProject>;
}
