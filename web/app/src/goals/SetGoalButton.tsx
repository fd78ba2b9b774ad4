import { A, createAsync } from '@solidjs/router';
import { Show, Suspense } from 'solid-js';
import { buttonClass } from '../ui/page/Button';
import { goalFor, type GoalLookup } from './goal-requests';

/** The keys other pages may prefill the new-goal form with, in the order the address lists them. */
export const PREFILL_KEYS = ['source', 'metricId', 'projectId', 'tagId', 'planId', 'exerciseId', 'measure', 'bound', 'period'] as const;
export type GoalPrefill = Partial<Record<(typeof PREFILL_KEYS)[number], string>>;

/** `/goals/create` with the prefill's non-empty values as its query. */
export function createGoalHref(prefill: GoalPrefill): string {
  const query = new URLSearchParams();
  for (const key of PREFILL_KEYS) if (prefill[key]) query.set(key, prefill[key]!);
  const text = query.toString();
  return text ? `/goals/create?${text}` : '/goals/create';
}

/** "View" for the goal that watches a subject, else "Set Goal" to make one prefilled. */
export function SetGoalButton(props: { lookup: GoalLookup; prefill: GoalPrefill; label: string; viewLabel?: string; text?: string }) {
  const goal = createAsync(() => goalFor(props.lookup));
  return (
    <Suspense>
      <Show
        when={goal()}
        fallback={
          <A href={createGoalHref(props.prefill)} class={buttonClass('secondary')} aria-label={props.text === '' ? props.label : undefined}
            title={props.label}>
            {props.text ?? 'Set Goal'}
          </A>
        }
      >
        {(found) => <A href={`/goals/${found().id}`} class={buttonClass('secondary')} aria-label={props.viewLabel ?? props.label}>View</A>}
      </Show>
    </Suspense>
  );
}
