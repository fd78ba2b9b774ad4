import { api } from '../lib/core/api/client';
import type { components } from '../lib/core/api/generated/schema';
import { orMissing } from '../lib/core/api/or-missing';
import { PAGE_SIZE, type Page } from '../lib/core/api/paging';
import { cachedRead } from '../lib/core/data/cached-read';
import { mutation } from '../lib/core/data/mutation';

export type TimerPreset = components['schemas']['TimerPreset'];
export type TimerPresetInput = components['schemas']['TimerPresetInput'];

const PRESET_KEYS = ['timers:list', 'timers:preset'] as const;

export const timerPresets = cachedRead('timers:list', (cursor: string | undefined) =>
  api.listTimerPresets({ query: { limit: PAGE_SIZE, ...(cursor === undefined ? {} : { cursor }) } }) as Promise<Page<TimerPreset>>);

export const timerPreset = cachedRead('timers:preset', (timerId: string) =>
  orMissing(api.getTimerPreset({ path: { timerId } }) as Promise<TimerPreset>));

export const createPreset = mutation((body: TimerPresetInput) => api.createTimerPreset({ body }) as Promise<TimerPreset>, [...PRESET_KEYS]);

export const replacePreset = mutation(
  (timerId: string, body: TimerPresetInput) => api.replaceTimerPreset({ path: { timerId }, body }) as Promise<TimerPreset>,
  [...PRESET_KEYS],
);

export const deletePreset = mutation(async (timerId: string) => void (await api.deleteTimerPreset({ path: { timerId } })), ['timers:list']);
