import { For, Show } from 'solid-js';
import { keyDispatcher } from './app-registry';

/** The small panel that lists how a pending key sequence can go on. */
export function SequenceHint() {
  return (
    <Show when={keyDispatcher.hint()}>
      {(entries) => (
        <aside class="sequence-hint" aria-label="Key sequence">
          <Show when={entries().length > 0} fallback={<p>No shortcut goes on from here.</p>}>
            <ul>
              <For each={entries()}>
                {(entry) => <li><kbd>{entry.keys}</kbd> <span>{entry.title}</span></li>}
              </For>
            </ul>
          </Show>
        </aside>
      )}
    </Show>
  );
}
