import { readStored, writeStored } from '../lib/core/storage/local-storage';

const KEY = 'projects:collapsed-columns';

function readAll(): Record<string, string[]> {
  try {
    const parsed: unknown = JSON.parse(readStored(KEY) ?? '{}');
    return parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as Record<string, string[]>) : {};
  } catch {
    return {};
  }
}

/** The collapsed column names of a project on this device. */
export function collapsedColumns(projectId: string): string[] {
  const list = readAll()[projectId];
  return Array.isArray(list) ? list.filter((name) => typeof name === 'string') : [];
}

/** Stores them; a project with none leaves the stored object. */
export function storeCollapsedColumns(projectId: string, names: string[]): void {
  const all = readAll();
  if (names.length === 0) delete all[projectId];
  else all[projectId] = names;
  writeStored(KEY, JSON.stringify(all));
}
