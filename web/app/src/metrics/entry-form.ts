import * as v from 'valibot';
import { valueProblem, type Metric, type MetricValue } from './metric-values';

export const NOTE_LIMIT = 10_000;

export type EntryValues = { value?: MetricValue; note: string; when: string };

/** The checks of an entry's form: the value by its unit, the note's length, and "When" when it is asked. */
export function entrySchema(metric: Metric, options: { when?: { max: () => string; zone: string; instantOf: (value: string, zone: string) => string | undefined } } = {}) {
  const when = options.when;
  return v.object({
    value: v.pipe(
      v.any(),
      v.check((value) => valueProblem(value, metric.unit) === undefined, (issue) => valueProblem(issue.input, metric.unit) ?? ''),
    ),
    note: v.pipe(v.string(), v.maxLength(NOTE_LIMIT, `Use at most ${NOTE_LIMIT.toLocaleString('en-US')} characters.`)),
    when: when
      ? v.pipe(
          v.string(),
          v.nonEmpty('Choose when it happened'),
          v.check((value) => when.instantOf(value, when.zone) !== undefined, 'Choose a valid date and time'),
          v.check((value) => value <= when.max(), 'Choose a time that is not in the future.'),
        )
      : v.optional(v.string(), ''),
  });
}

/**
 * The `type` of the value's form field: the value input sets a number or a
 * yes/no itself through `setValue`, so no input type of the form library applies.
 */
export const SET_BY_VALUE_INPUT = undefined as never;
