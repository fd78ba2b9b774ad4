import { Form, type FieldValues, type FormStore, type ResponseData } from '@modular-forms/solid';
import { createSignal, createUniqueId, type JSX } from 'solid-js';
import { collectProblems } from './collect-problems';
import { focusToMiddle, ProblemSummary, type SummaryState } from './ProblemSummary';

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

async function submitSettled(form: { submitting: boolean }): Promise<void> {
  // Let the form's own submit handler start (it runs after this capture listener).
  await new Promise((resolve) => setTimeout(resolve, 0));
  while (form.submitting) await new Promise((resolve) => setTimeout(resolve, 10));
  await nextFrame();
}

/**
 * A form of the kit: validates with its schema, sends nothing by itself, and
 * after each submit sums up what is wrong and moves focus to the first problem.
 */
export function KitForm<T extends FieldValues, R extends ResponseData>(props: {
  of: FormStore<T, R>;
  onSubmit: (values: T) => unknown;
  id?: string;
  class?: string;
  children: JSX.Element;
}) {
  const id = props.id ?? `form-${createUniqueId()}`;
  const [summary, setSummary] = createSignal<SummaryState | null>(null);
  let summaryBox: HTMLDivElement | undefined;
  let formElement: HTMLFormElement | undefined;

  const general = () => (props.of.response.status === 'error' ? props.of.response.message : undefined);

  const afterSubmit = async () => {
    setSummary(null);
    await submitSettled(props.of);
    if (!formElement) return;
    const state = { problems: collectProblems(formElement), general: general() };
    setSummary(state);
    await Promise.resolve();
    if (state.problems.length > 0) focusToMiddle(document.getElementById(state.problems[0]!.targetId));
    else if (state.general) focusToMiddle(summaryBox ?? null);
  };

  return (
    <div class={props.class} ref={(el) => el.addEventListener('submit', () => void afterSubmit(), { capture: true })}>
      <ProblemSummary state={summary()} ref={(el) => (summaryBox = el)} />
      <Form
        of={props.of}
        id={id}
        ref={(el: HTMLFormElement) => (formElement = el)}
        noValidate
        aria-busy={props.of.submitting || undefined}
        onSubmit={async (values: T) => { await props.onSubmit(values); }}
      >
        {props.children}
      </Form>
    </div>
  );
}
