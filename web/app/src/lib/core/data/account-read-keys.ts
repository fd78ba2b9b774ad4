/**
 * Query keys of the reads that show the signed-in account itself (who is
 * signed in, the account page). Each area registers the keys of its own such
 * reads from its own folder; a change of the account refreshes them all.
 */
const keys = new Set<string>();

export function registerAccountReadKeys(...added: string[]): void {
  for (const key of added) keys.add(key);
}

export const accountReadKeys = (): string[] => [...keys];
