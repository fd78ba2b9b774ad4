import { createSignal } from 'solid-js';
import { readStored, writeStored } from '../lib/core/storage/local-storage';

export const PLANS_SOURCE = { id: 'plans', label: 'Your plans' } as const;
const HIDDEN_KEY = 'calendar:hidden';

function readHidden(): string[] {
  try {
    const value = JSON.parse(readStored(HIDDEN_KEY) ?? '[]');
    return Array.isArray(value) ? value.filter((id): id is string => typeof id === 'string') : [];
  } catch {
    return [];
  }
}

const [hidden, setHidden] = createSignal<string[]>(readHidden());

/** Source ids the calendar leaves out, kept per account in local storage. */
export const hiddenSources = hidden;

export function setSourceShown(id: string, shown: boolean): void {
  const next = shown ? hidden().filter((h) => h !== id) : [...new Set([...hidden(), id])];
  setHidden(next);
  writeStored(HIDDEN_KEY, JSON.stringify(next));
}
