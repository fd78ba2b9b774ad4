import { api } from '../lib/core/api/client';
import type { components } from '../lib/core/api/generated/schema';
import { PAGE_SIZE, type Page } from '../lib/core/api/paging';
import { cachedRead } from '../lib/core/data/cached-read';
import { mutation } from '../lib/core/data/mutation';
import type { Occurrence } from './schedule-kinds';

export type Schedule = components['schemas']['Schedule'];
export type ScheduleFields = components['schemas']['ScheduleFields'];
export type Today = components['schemas']['Today'];

/** What occurrence writes change: the schedule's own reads and the meal plan built from them. */
export const OCCURRENCE_WRITE_KEYS = [
  'schedule:schedules', 'schedule:occurrences', 'schedule:today', 'nutrition:day', 'nutrition:plan', 'nutrition:shopping',
] as const;
/** What schedule changes refresh besides: the metrics that show their schedule. */
export const SCHEDULE_WRITE_KEYS = [...OCCURRENCE_WRITE_KEYS, 'metrics:list', 'metrics:metric'] as const;

export type ScheduleStatus = 'active' | 'past';

export const scheduleList = cachedRead(
  'schedule:schedules',
  (status: ScheduleStatus, cursor: string | undefined) =>
    api.listSchedules({
      query: { status, sort: 'name', limit: PAGE_SIZE, ...(cursor === undefined ? {} : { cursor }) },
    }) as Promise<Page<Schedule>>,
);

export const scheduleRead = cachedRead('schedule:schedules:one', (scheduleId: string) =>
  api.getSchedule({ path: { scheduleId } }) as Promise<Schedule>);

export const occurrencesRead = cachedRead('schedule:occurrences', (from: string, to: string) =>
  api.listScheduleOccurrences({ query: { from, to } }) as Promise<Occurrence[]>);

export const todayRead = cachedRead('schedule:today', () => api.getToday({}) as Promise<Today>);

export const feedRead = cachedRead('schedule:feed', () =>
  api.getScheduleFeed({}) as Promise<components['schemas']['ScheduleFeedState']>);

export const createSchedule = mutation(
  (body: ScheduleFields) => api.createSchedule({ body }) as Promise<Schedule>,
  (_, [body]) => (body.metricId ? [...SCHEDULE_WRITE_KEYS] : [...OCCURRENCE_WRITE_KEYS]),
);

export const updateSchedule = mutation(
  (scheduleId: string, body: ScheduleFields | { archived: boolean }) =>
    api.updateSchedule({ path: { scheduleId }, body }) as Promise<Schedule>,
  [...SCHEDULE_WRITE_KEYS],
);

export const splitSchedule = mutation(
  (scheduleId: string, body: ScheduleFields & { fromDate: string }) =>
    api.splitSchedule({ path: { scheduleId }, body }) as Promise<Schedule>,
  [...SCHEDULE_WRITE_KEYS],
);

export const deleteSchedule = mutation(
  async (scheduleId: string) => void (await api.deleteSchedule({ path: { scheduleId } })),
  [...SCHEDULE_WRITE_KEYS],
);

export const setDone = mutation(async (scheduleId: string, originalDate: string, done: boolean) => {
  if (done) await api.completeOccurrence({ path: { scheduleId }, body: { onDate: originalDate } });
  else await api.uncompleteOccurrence({ path: { scheduleId, date: originalDate } });
}, [...OCCURRENCE_WRITE_KEYS]);

export const setSkipped = mutation(async (scheduleId: string, originalDate: string, skipped: boolean) => {
  if (skipped) await api.skipOccurrence({ path: { scheduleId }, body: { onDate: originalDate } });
  else await api.unskipOccurrence({ path: { scheduleId, date: originalDate } });
}, [...OCCURRENCE_WRITE_KEYS]);

export const moveOccurrence = mutation(
  async (scheduleId: string, originalDate: string, date: string, timeOfDay: string | null) =>
    void (await api.moveOccurrence({ path: { scheduleId, originalDate }, body: { date, timeOfDay } })),
  [...OCCURRENCE_WRITE_KEYS],
);

export const moveBack = mutation(
  async (scheduleId: string, originalDate: string) => void (await api.unmoveOccurrence({ path: { scheduleId, originalDate } })),
  [...OCCURRENCE_WRITE_KEYS],
);

export const createFeed = mutation(() => api.createScheduleFeed({}) as Promise<components['schemas']['ScheduleFeedAddress']>, 'schedule:feed');
export const revokeFeed = mutation(async () => void (await api.revokeScheduleFeed({})), 'schedule:feed');
