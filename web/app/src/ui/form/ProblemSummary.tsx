import { For, Show } from 'solid-js';
import { problemHeading, problemLinkText, type Problem } from './collect-problems';

export type SummaryState = { problems: Problem[]; general?: string };

export function focusToMiddle(element: HTMLElement | null): void {
  if (!element) return;
  element.scrollIntoView({ block: 'center' });
  element.focus({ preventScroll: true });
}

/** The list of what keeps a form from being sent; links focus the fields. */
export function ProblemSummary(props: { state: SummaryState | null; ref?: (element: HTMLDivElement) => void }) {
  return (
    <Show when={props.state && (props.state.problems.length > 0 || props.state.general) ? props.state : null}>
      {(state) => (
        <div class="problem-summary" role="alert" tabindex="-1" ref={props.ref}>
          <Show when={state().problems.length > 0} fallback={<strong>{state().general}</strong>}>
            <strong>{problemHeading(state().problems.length)}</strong>
            <ul>
              <For each={state().problems}>
                {(problem) => (
                  <li>
                    <a
                      href={`#${problem.targetId}`}
                      onClick={(event) => {
                        event.preventDefault();
                        focusToMiddle(document.getElementById(problem.targetId));
                      }}
                    >
                      {problemLinkText(problem)}
                    </a>
                  </li>
                )}
              </For>
            </ul>
            <Show when={state().general}><p>{state().general}</p></Show>
          </Show>
        </div>
      )}
    </Show>
  );
}
