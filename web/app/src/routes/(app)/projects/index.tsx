import { ProjectsPage } from '../../../projects/ProjectsPage';
import { projectList } from '../../../projects/project-requests';

export const warmup = () => void projectList({ archived: false }, undefined).catch(() => undefined);

export default ProjectsPage;
