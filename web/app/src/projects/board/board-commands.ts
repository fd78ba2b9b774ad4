import { onCleanup } from 'solid-js';
import { commandRegistry } from '../../ui/commands/app-registry';
import type { ProjectItem } from '../project-requests';

export type CardDirection = 'up' | 'down' | 'left' | 'right';

/**
 * While a board is shown: its module scope and the keyboard moves of the
 * focused card (Alt and an arrow: up and down within its column, left and
 * right to the next column) and its menu (Shift+F10).
 */
export function useBoardCommands(board: {
  focusedCard: () => ProjectItem | undefined;
  move: (card: ProjectItem, direction: CardDirection) => void;
  openMenu: (card: ProjectItem) => void;
}): void {
  onCleanup(commandRegistry.defineScope({ id: 'projects.board', title: 'Project board', kind: 'module' }));
  onCleanup(commandRegistry.registerModule('projects.board'));
  const onCard = (run: (card: ProjectItem) => void) => () => {
    const card = board.focusedCard();
    if (card) run(card);
  };
  const hasCard = () => board.focusedCard() !== undefined;
  const move = (direction: CardDirection, title: string, key: string) => ({
    id: `projects.card.move-${direction}`,
    title,
    category: 'Projects',
    scope: 'projects.board',
    keys: [{ key, repeat: true }],
    mutates: true,
    enabled: hasCard,
    run: onCard((card) => board.move(card, direction)),
  });
  onCleanup(commandRegistry.registerCommands([
    move('up', 'Move card up', 'alt+arrowup'),
    move('down', 'Move card down', 'alt+arrowdown'),
    move('left', 'Move card to the previous column', 'alt+arrowleft'),
    move('right', 'Move card to the next column', 'alt+arrowright'),
    {
      id: 'projects.card.menu',
      title: 'Card actions',
      category: 'Projects',
      scope: 'projects.board',
      keys: [{ key: 'shift+f10' }],
      enabled: hasCard,
      run: onCard(board.openMenu),
    },
  ]));
}
