import { LoadedOnFirstOpen } from '../page/LoadedOnFirstOpen';
import { pendingQuestion } from './ask';

/** Mounts the confirmation dialog when `ask` first asks; a question it cannot show is declined. */
export function ConfirmDialogHost() {
  return (
    <LoadedOnFirstOpen
      open={pendingQuestion() !== null}
      load={() => import('./ConfirmDialog').then((m) => m.ConfirmDialog)}
      onLoadFailed={() => pendingQuestion()?.answer(false)}
    />
  );
}
