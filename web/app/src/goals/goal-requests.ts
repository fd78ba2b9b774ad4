import { api } from '../lib/core/api/client';
import { orMissing } from '../lib/core/api/or-missing';
import { PAGE_SIZE } from '../lib/core/api/paging';
import { cachedRead } from '../lib/core/data/cached-read';
import { mutation } from '../lib/core/data/mutation';
import type { components } from '../lib/core/api/generated/schema';

export type GoalPayload = components['schemas']['GoalPayload'];
export type GoalLookup = { source?: components['schemas']['GoalSource']; untagged?: boolean; metricId?: string; planId?: string; exerciseId?: string };
export type SubjectIds = { metricId?: string; projectId?: string; tagId?: string; planId?: string; exerciseId?: string };

const GOAL_KEYS = ['goals:list', 'goals:goal', 'goals:series', 'goals:subjects', 'schedule:today'] as const;
/** A goal write refreshes the goal reads, and the metric, project board and today's plans that show goals. */
const GOAL_WRITE_KEYS = [...GOAL_KEYS, 'metrics:list', 'metrics:metric', 'projects:board'] as const;

const cursorPart = (cursor: string | undefined) => (cursor === undefined ? {} : { cursor });

export const goalList = cachedRead('goals:list', (archivedOnly: boolean, cursor: string | undefined) =>
  api.listGoals({ query: { limit: PAGE_SIZE, ...(archivedOnly ? { archivedOnly: true } : {}), ...cursorPart(cursor) } }),
);

/** The first goal watching a subject, or undefined. */
export const goalFor = cachedRead('goals:list', async (lookup: GoalLookup) =>
  (await api.listGoals({ query: { ...lookup, limit: 1 } })).items[0],
);

export const goalById = cachedRead('goals:goal', (goalId: string) => orMissing(api.getGoal({ path: { goalId } })));

export const goalSeries = cachedRead('goals:series', (goalId: string, range: { from?: string; to?: string }) =>
  api.getGoalSeries({ path: { goalId }, query: range }),
);

export const goalSubjects = cachedRead('goals:subjects', (ids: SubjectIds) => {
  const query = Object.fromEntries(Object.entries(ids).filter(([, id]) => id)) as SubjectIds;
  return api.resolveGoalSubjects({ query });
});

export const createGoal = mutation((goal: GoalPayload) => api.createGoal({ body: goal }), [...GOAL_WRITE_KEYS]);

export const updateGoal = mutation(
  (goalId: string, change: GoalPayload & { archived?: boolean }) => api.updateGoal({ path: { goalId }, body: change }),
  [...GOAL_WRITE_KEYS],
);

export const deleteGoal = mutation((goalId: string) => api.deleteGoal({ path: { goalId } }), [...GOAL_WRITE_KEYS]);

export const moveGoal = mutation((goalId: string, index: number) => api.moveGoal({ path: { goalId }, body: { index } }), [...GOAL_WRITE_KEYS]);
