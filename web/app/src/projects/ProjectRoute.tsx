import { createAsync } from '@solidjs/router';
import { Show, type JSX } from 'solid-js';
import { DataSection } from '../ui/data/DataSection';
import { NotFoundPage } from '../ui/page/NotFoundPage';
import { projectBoard, projectItem, type Project, type ProjectItem } from './project-requests';

function NoProject() {
  return <NotFoundPage title="Project not found" message="This project no longer exists." backHref="/projects" backLabel="Projects" />;
}

function LoadedProject(props: { projectId: string; children: (project: Project) => JSX.Element }) {
  const project = createAsync(() => projectBoard(props.projectId));
  return <Show when={project()} keyed fallback={<NoProject />}>{(loaded) => props.children(loaded)}</Show>;
}

/** A page of one project: loads it, or shows "Project not found". */
export function WithProject(props: { projectId: string | undefined; children: (project: Project) => JSX.Element }) {
  return (
    <Show when={props.projectId} keyed fallback={<NoProject />}>
      {(projectId) => (
        <DataSection what="the project">
          <LoadedProject projectId={projectId}>{props.children}</LoadedProject>
        </DataSection>
      )}
    </Show>
  );
}

function LoadedCard(props: { project: Project; itemId: string; children: (project: Project, card: ProjectItem) => JSX.Element }) {
  const card = createAsync(() => projectItem(props.itemId));
  return (
    <Show when={card()?.projectId === props.project.id ? card() : undefined} keyed fallback={
      <NotFoundPage title="Card not found" message="This card no longer exists." backHref={`/projects/${props.project.id}`} backLabel={props.project.name} />
    }>
      {(loaded) => props.children(props.project, loaded)}
    </Show>
  );
}

/** A page of one card of a project: loads both, or shows what is missing. */
export function WithCard(props: {
  projectId: string | undefined;
  itemId: string | undefined;
  children: (project: Project, card: ProjectItem) => JSX.Element;
}) {
  return (
    <WithProject projectId={props.projectId}>
      {(project) => (
        <Show when={props.itemId} keyed>
          {(itemId) => <LoadedCard project={project} itemId={itemId}>{props.children}</LoadedCard>}
        </Show>
      )}
    </WithProject>
  );
}
