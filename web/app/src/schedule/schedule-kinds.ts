import type { components } from '../lib/core/api/generated/schema';

export type ScheduleKind = components['schemas']['ScheduleKind'];
export type Occurrence = components['schemas']['Occurrence'];

export const KIND_LABELS: Record<ScheduleKind, string> = {
  metric: 'Record a metric',
  project: 'Work on a project',
  workout: 'Work out',
  review: 'Review flashcards',
  note: 'Write a note',
  task: 'Complete a task',
  meal: 'Eat a meal',
  cook: 'Cook a recipe',
};

export const KINDS = Object.keys(KIND_LABELS) as ScheduleKind[];

/** Minutes a timed occurrence of the kind lasts. */
export const DEFAULT_MINUTES: Record<ScheduleKind, number> = {
  metric: 15, project: 60, workout: 60, review: 20, note: 30, task: 30, meal: 30, cook: 60,
};

/** Where the kind-labelled button of an occurrence goes. */
export function occurrenceLink(o: Occurrence): string {
  switch (o.kind) {
    case 'metric': {
      if (!o.metricId) return '/metrics';
      const query = new URLSearchParams({ date: o.date });
      if (o.timeOfDay) query.set('time', o.timeOfDay);
      return `/metrics/${o.metricId}/log?${query}`;
    }
    case 'project':
      return o.projectId ? `/projects/${o.projectId}` : '/projects';
    case 'workout':
      return '/fitness#plans';
    case 'review':
      return o.tagId ? `/flashcards/review?${new URLSearchParams({ tag: o.tagId })}` : '/flashcards/review';
    case 'note':
      return '/notes';
    case 'task':
      return `/schedule/${o.scheduleId}/edit`;
    case 'meal':
      return `/nutrition?${new URLSearchParams({ date: o.date })}`;
    case 'cook':
      return o.recipeId ? `/nutrition/recipes/${o.recipeId}/cook` : '/nutrition/plan';
  }
}
