import { createSignal } from 'solid-js';
import { errorText } from '../../lib/core/api/error-text';
import { refresh } from '../../lib/core/data/refresh';
import { movesBetween, type BoardLayout } from '../board-layout';
import { BOARD_KEYS, moveCards } from '../project-requests';

/**
 * Optimistic card moves of one board. A change shows at once; its moves go
 * out as one batch, batches one after another in the order they were made,
 * so the server applies them as the page did. While any batch is on its way
 * the page's own layout is shown over what the server last answered.
 */
export function createBoardMoves(projectId: () => string, served: () => BoardLayout, onFailure: (text: string) => void) {
  const [local, setLocal] = createSignal<BoardLayout | null>(null);
  let inFlight = 0;
  let queue: Promise<void> = Promise.resolve();

  const layout = () => local() ?? served();

  /** Shows `after` and sends the moves from the layout shown now to it; nothing when they are equal. */
  const change = (after: BoardLayout): boolean => {
    const moves = movesBetween(layout(), after);
    if (moves.length === 0) return false;
    setLocal(after);
    inFlight += 1;
    const id = projectId();
    queue = queue.then(async () => {
      try {
        await moveCards(id, moves);
      } catch (error) {
        onFailure(`Could not move item: ${errorText(error)}`);
        void refresh([...BOARD_KEYS], true);
      } finally {
        inFlight -= 1;
        // The board read that follows the last batch replaces the page's own layout.
        if (inFlight === 0) void refresh([...BOARD_KEYS], true).then(() => inFlight === 0 && setLocal(null));
      }
    });
    return true;
  };

  return { layout, change };
}
