/**
 * A page's actions that run one at a time (a press while one runs is
 * ignored), with the last failure's text kept for the page to show; a new
 * action clears it.
 */
import { createSignal } from 'solid-js';
import { errorText } from '../api/error-text';

export function createOneActionAtATime() {
  const [busy, setBusy] = createSignal(false);
  const [failure, setFailure] = createSignal('');
  const run = async (work: () => Promise<unknown>): Promise<void> => {
    if (busy()) return;
    setBusy(true);
    setFailure('');
    try {
      await work();
    } catch (error) {
      setFailure(errorText(error));
    } finally {
      setBusy(false);
    }
  };
  return { busy, failure, run };
}
