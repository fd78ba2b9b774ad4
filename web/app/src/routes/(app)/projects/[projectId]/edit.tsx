import { useRouteParams } from '../../../../main/routing/RouteView';
import { ProjectSettingsPage } from '../../../../projects/ProjectSettingsPage';
import { WithProject } from '../../../../projects/ProjectRoute';

export default function ProjectSettingsRoute() {
  const params = useRouteParams();
  return <WithProject projectId={params().projectId}>{(project) => <ProjectSettingsPage project={project} />}</WithProject>;
}
