import { api } from '../lib/core/api/client';
import { orMissing } from '../lib/core/api/or-missing';
import { PAGE_SIZE } from '../lib/core/api/paging';
import { cachedRead } from '../lib/core/data/cached-read';
import { mutation } from '../lib/core/data/mutation';
import type { DailyRule, MetricValue, UnitKind } from './metric-values';

/** What every metric, unit and entry write refreshes: the metric reads, and the goals, schedule and timers that watch metrics. */
export const METRIC_WRITE_KEYS = [
  'metrics:list', 'metrics:metric', 'metrics:units', 'metrics:series', 'metrics:days', 'metrics:log-page',
  'metrics:log-entry', 'goals:list', 'goals:goal', 'goals:series', 'schedule:occurrences', 'schedule:today',
  'timers:list', 'timers:preset',
] as const;
const CREATE_METRIC_KEYS = [...METRIC_WRITE_KEYS, 'search:all'] as const;
const CHANGE_METRIC_KEYS = [...METRIC_WRITE_KEYS, 'projects:list', 'schedule:schedules', 'search:all'] as const;

export type MetricListFilter = { archivedOnly?: boolean; q?: string; unitKind?: UnitKind };

const cursorPart = (cursor: string | undefined) => (cursor === undefined ? {} : { cursor });

export const metricList = cachedRead('metrics:list', (filter: MetricListFilter, cursor: string | undefined) =>
  api.listMetrics({
    query: {
      limit: PAGE_SIZE,
      ...(filter.archivedOnly ? { archivedOnly: true } : {}),
      ...(filter.q ? { q: filter.q } : {}),
      ...(filter.unitKind ? { unitKind: filter.unitKind } : {}),
      ...cursorPart(cursor),
    },
  }),
);

/** The metric, or undefined when it does not exist (any more). */
export const metricById = cachedRead('metrics:metric', (metricId: string) => orMissing(api.getMetric({ path: { metricId } })));

export const unitSearch = cachedRead('metrics:units', (q: string, kind: UnitKind | undefined) =>
  api.listUnits({ query: { limit: 20, ...(q ? { q } : {}), ...(kind ? { kind } : {}) } }),
);

export type DateRange = { from?: string; to?: string };

/** Every metric's day values between two dates. */
export const allMetricDays = cachedRead('metrics:series', (range: DateRange) => api.listAllMetricDays({ query: range }));

export const metricDays = cachedRead('metrics:days', (metricId: string, range: DateRange) =>
  api.listMetricDays({ path: { metricId }, query: range }),
);

export type EntryFilter = { from?: string; to?: string; order?: 'asc' | 'desc' };

export const entryPage = cachedRead('metrics:log-page', (metricId: string, filter: EntryFilter, cursor: string | undefined) =>
  api.listMetricLogs({ path: { metricId }, query: { limit: PAGE_SIZE, ...filter, ...cursorPart(cursor) } }),
);

export const entryById = cachedRead('metrics:log-entry', (metricId: string, logId: string) =>
  orMissing(api.getMetricLog({ path: { metricId, logId } })),
);

export const createUnit = mutation(
  (unit: { code: string; name: string; symbol: string; kind: UnitKind }) => api.createUnit({ body: unit }),
  [...METRIC_WRITE_KEYS],
);

export type NewMetric = {
  name: string;
  unitId: string;
  description: string;
  allowMultiplePerDay: boolean;
  dailyAgg?: DailyRule;
  statement?: string;
};
export const createMetric = mutation((metric: NewMetric) => api.createMetric({ body: metric }), [...CREATE_METRIC_KEYS]);

export type MetricChange = {
  name?: string;
  description?: string;
  unitId?: string;
  archived?: boolean;
  allowMultiplePerDay?: boolean;
  dailyAgg?: DailyRule;
  statement?: string;
  projectId?: string | null;
};
export const updateMetric = mutation(
  (metricId: string, change: MetricChange) => api.updateMetric({ path: { metricId }, body: change }),
  [...CHANGE_METRIC_KEYS],
);

export const deleteMetric = mutation((metricId: string) => api.deleteMetric({ path: { metricId } }), [...CHANGE_METRIC_KEYS]);

export const moveMetric = mutation(
  (metricId: string, index: number) => api.moveMetric({ path: { metricId }, body: { index } }),
  [...METRIC_WRITE_KEYS],
);

export type NewEntry = { value: MetricValue; occurredAt?: string; note?: string };
export const logEntry = mutation(
  (metricId: string, entry: NewEntry) => api.createMetricLog({ path: { metricId }, body: entry }),
  [...METRIC_WRITE_KEYS],
);

export const correctEntry = mutation(
  (metricId: string, logId: string, change: { value?: MetricValue; note?: string }) =>
    api.updateMetricLog({ path: { metricId, logId }, body: change }),
  [...METRIC_WRITE_KEYS],
);

export const deleteEntry = mutation(
  (metricId: string, logId: string) => api.deleteMetricLog({ path: { metricId, logId } }),
  [...METRIC_WRITE_KEYS],
);
