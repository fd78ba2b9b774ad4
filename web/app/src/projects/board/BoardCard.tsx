import { Show } from 'solid-js';
import { dueText } from '../due-text';
import type { ProjectItem } from '../project-requests';

/** One card on the board: its title and due line; a link to the card page. */
export function BoardCard(props: {
  card: ProjectItem;
  now: number;
  timeZone: string;
  register: (element: HTMLElement) => void;
  onMenu: (card: ProjectItem, x: number, y: number, opener: HTMLElement) => void;
}) {
  const due = () => (props.card.dueAt ? dueText(props.card.dueAt, props.now, props.timeZone) : null);
  let pressTimer: ReturnType<typeof setTimeout> | undefined;
  return (
    <li class="board-card" data-card-id={props.card.id} ref={(element) => props.register(element)}
      onContextMenu={(event) => {
        event.preventDefault();
        props.onMenu(props.card, event.clientX, event.clientY, event.currentTarget.querySelector('a') ?? event.currentTarget);
      }}
      onPointerDown={(event) => {
        if (event.pointerType !== 'touch') return;
        const { clientX, clientY } = event;
        const target = event.currentTarget;
        pressTimer = setTimeout(() => props.onMenu(props.card, clientX, clientY, target), 500);
      }}
      onPointerUp={() => clearTimeout(pressTimer)}
      onPointerCancel={() => clearTimeout(pressTimer)}
      onPointerMove={() => clearTimeout(pressTimer)}
    >
      {/* A plain link: the router takes its clicks, and a board draws thousands of them. */}
      <a class="board-card-link" href={`/projects/${props.card.projectId}/items/${props.card.id}`}
        aria-keyshortcuts="Alt+ArrowUp Alt+ArrowDown Alt+ArrowLeft Alt+ArrowRight">
        <span class="board-card-title">{props.card.title}</span>
        <Show when={due()}>{(line) => <span class={`board-card-due due-${line().tone}`}>{line().text}</span>}</Show>
      </a>
    </li>
  );
}
