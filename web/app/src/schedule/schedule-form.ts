import type { Freq, Rule } from './recurrence';
import { KIND_LABELS, KINDS, type ScheduleKind } from './schedule-kinds';
import type { Schedule, ScheduleFields } from './schedule-requests';

export const MAX_INTERVAL = 1000;
export const MAX_NAME = 200;

/** The form's values: every field as the inputs hold it. */
export type ScheduleFormValues = {
  name: string;
  kind: string;
  metricId: string;
  projectId: string;
  planId: string;
  tagId: string;
  noteFolderId: string;
  recipeId: string;
  mealId: string;
  servings: string;
  freq: string;
  interval: string;
  /** Weekdays and month days as comma-separated numbers; -1 is the last day. */
  byWeekday: string;
  byMonthday: string;
  timeOfDay: string;
  startsOn: string;
  endsOn: string;
};

const SUBJECT_FIELDS = ['metricId', 'projectId', 'planId', 'tagId', 'noteFolderId', 'recipeId', 'mealId'] as const;

export const numbersOf = (text: string): number[] => text.split(',').filter(Boolean).map(Number).filter(Number.isInteger);

function isDate(text: string): boolean {
  if (!/^\d{4}-\d{2}-\d{2}$/.test(text)) return false;
  try {
    Temporal.PlainDate.from(text, { overflow: 'reject' });
    return true;
  } catch {
    return false;
  }
}

/** Defaults of a new schedule, with the create page's prefill query applied. */
export function newScheduleValues(today: string, prefill: Record<string, string | undefined>): ScheduleFormValues {
  const kind = KINDS.includes(prefill.kind as ScheduleKind) ? prefill.kind! : 'metric';
  const startsOn = prefill.startsOn && isDate(prefill.startsOn) ? prefill.startsOn : today;
  const freq = kind === 'task' ? 'once' : ['once', 'day', 'week', 'month'].includes(prefill.freq ?? '') ? prefill.freq! : 'week';
  const servings = Number(prefill.servings);
  const values: ScheduleFormValues = {
    name: '', kind, metricId: '', projectId: '', planId: '', tagId: '', noteFolderId: '', recipeId: '', mealId: '',
    servings: servings > 0 ? String(servings) : '1', freq, interval: '1',
    byWeekday: String(Temporal.PlainDate.from(startsOn).dayOfWeek), byMonthday: '', timeOfDay: '', startsOn, endsOn: '',
  };
  for (const field of SUBJECT_FIELDS) values[field] = prefill[field] ?? '';
  return values;
}

/** The form's values of a stored schedule. */
export function scheduleValues(s: Schedule): ScheduleFormValues {
  return {
    name: s.name, kind: s.kind, metricId: s.metricId ?? '', projectId: s.projectId ?? '', planId: s.planId ?? '', tagId: s.tagId ?? '',
    noteFolderId: s.noteFolderId ?? '', recipeId: s.recipeId ?? '', mealId: s.mealId ?? '', servings: String(s.servings ?? 1), freq: s.freq,
    interval: String(s.interval), byWeekday: s.byWeekday.join(','), byMonthday: s.byMonthday.join(','), timeOfDay: s.timeOfDay ?? '',
    startsOn: s.startsOn, endsOn: s.endsOn ?? '',
  };
}

/** Field errors of the form's values, with its texts; empty when it can be sent. */
export function scheduleProblems(v: ScheduleFormValues): Partial<Record<keyof ScheduleFormValues, string>> {
  const problems: Partial<Record<keyof ScheduleFormValues, string>> = {};
  const name = v.name.trim();
  if (v.kind === 'task' && !name) problems.name = 'Give the task a name';
  else if ([...name].length > MAX_NAME) problems.name = 'At most 200 characters';
  if (v.kind === 'metric' && !v.metricId) problems.metricId = 'Choose a metric';
  if (v.kind === 'project' && !v.projectId) problems.projectId = 'Choose a project';
  if ((v.kind === 'meal' || v.kind === 'cook') && !v.recipeId) problems.recipeId = 'Choose a recipe';
  if ((v.kind === 'meal' || v.kind === 'cook') && !(Number(v.servings) > 0)) problems.servings = 'More than 0';
  if (v.kind === 'meal' && !v.mealId) problems.mealId = 'Choose a meal';
  if (v.freq !== 'once') {
    const interval = Number(v.interval);
    if (!Number.isInteger(interval) || interval < 1) problems.interval = 'At least 1';
    else if (interval > MAX_INTERVAL) problems.interval = `At most ${MAX_INTERVAL}`;
  }
  if (v.freq === 'week' && numbersOf(v.byWeekday).length === 0) problems.byWeekday = 'Pick at least one weekday';
  if (v.freq === 'month' && numbersOf(v.byMonthday).length === 0) problems.byMonthday = 'Pick at least one day';
  if (!isDate(v.startsOn)) problems.startsOn = 'Choose a start date';
  else if (v.freq !== 'once' && v.endsOn && isDate(v.endsOn) && v.endsOn < v.startsOn) problems.endsOn = 'Must be on or after the start';
  return problems;
}

/** Names of the chosen subjects, for the default name. */
export type SubjectNames = { metric?: string };

function defaultName(kind: ScheduleKind, names: SubjectNames): string {
  if (kind === 'metric') return `Log ${names.metric ?? 'a metric'}`;
  if (kind === 'project') return 'Work on a project';
  return KIND_LABELS[kind];
}

/** The body to send: each subject id only for its kind, the rule's lists sorted and unique. */
export function scheduleBody(v: ScheduleFormValues, names: SubjectNames = {}): ScheduleFields {
  const kind = v.kind as ScheduleKind;
  const freq = v.freq as Freq;
  const pick = (field: (typeof SUBJECT_FIELDS)[number]) => (v[field] ? v[field] : null);
  const monthdays = numbersOf(v.byMonthday);
  const positive = [...new Set(monthdays.filter((d) => d > 0))].sort((a, b) => a - b);
  return {
    name: v.name.trim() || defaultName(kind, names),
    kind,
    metricId: kind === 'metric' ? pick('metricId') : null,
    projectId: kind === 'project' ? pick('projectId') : null,
    planId: kind === 'workout' ? pick('planId') : null,
    tagId: kind === 'review' ? pick('tagId') : null,
    noteFolderId: kind === 'note' ? pick('noteFolderId') : null,
    recipeId: kind === 'meal' || kind === 'cook' ? pick('recipeId') : null,
    mealId: kind === 'meal' ? pick('mealId') : null,
    servings: kind === 'meal' || kind === 'cook' ? Number(v.servings) : null,
    freq,
    interval: freq === 'once' ? 1 : Number(v.interval),
    byWeekday: freq === 'week' ? [...new Set(numbersOf(v.byWeekday))].sort((a, b) => a - b) : [],
    byMonthday: freq === 'month' ? [...positive, ...(monthdays.includes(-1) ? [-1] : [])] : [],
    timeOfDay: v.timeOfDay ? v.timeOfDay.slice(0, 5) : null,
    startsOn: v.startsOn,
    endsOn: freq === 'once' || !v.endsOn ? null : v.endsOn,
  };
}

/** A create body leaves out the null fields. */
export function withoutNulls(body: ScheduleFields): ScheduleFields {
  return Object.fromEntries(Object.entries(body).filter(([, value]) => value !== null)) as ScheduleFields;
}

/** The rule of the values, when it can be previewed. */
export function previewRule(v: ScheduleFormValues): Rule | null {
  const problems = scheduleProblems(v);
  if (problems.interval || problems.byWeekday || problems.byMonthday || problems.startsOn || problems.endsOn) return null;
  const body = scheduleBody(v);
  return { freq: body.freq, interval: body.interval ?? 1, byWeekday: body.byWeekday ?? [], byMonthday: body.byMonthday ?? [],
    startsOn: body.startsOn, endsOn: body.endsOn ?? null };
}
