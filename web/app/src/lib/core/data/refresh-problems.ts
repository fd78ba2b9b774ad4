/** Reads that fell back to their last good value, told to whoever listens (the app layout's toaster). */

export interface RefreshProblem {
  /** The full query key of the read. */
  key: string;
  error: unknown;
  /** Reads the key again. */
  retry: () => Promise<void>;
}

const listeners = new Set<(problem: RefreshProblem) => void>();

export function onRefreshProblem(listener: (problem: RefreshProblem) => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function reportRefreshProblem(problem: RefreshProblem): void {
  for (const listener of [...listeners]) listener(problem);
}
