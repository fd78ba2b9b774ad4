/**
 * Titles and states of mentioned notes that are not in the tree snapshot
 * (trashed or gone ones), asked of the server in batches: new ids wait 60 ms,
 * then go in chunks of 200. Invalidating asks every known id again; answers
 * of an older round are dropped, and old values stay shown until new ones come.
 */
export type TargetState = "live" | "trashed" | "missing" | "pending";

export interface ResolvedTarget {
  state: Exclude<TargetState, "pending">;
  title: string;
}

export interface ResolvedNote {
  id: string;
  title: string;
  trashed: boolean;
}

const FLUSH_DELAY_MS = 60;
const CHUNK = 200;

export interface LinkResolver {
  request(ids: Iterable<string>): void;
  get(id: string): ResolvedTarget | undefined;
  /** Told once per answered chunk. */
  subscribe(listener: () => void): () => void;
  invalidate(): void;
}

export function createLinkResolver(resolve: (ids: string[]) => Promise<ResolvedNote[]>): LinkResolver {
  const known = new Map<string, ResolvedTarget>();
  const queued = new Set<string>();
  const inFlight = new Set<string>();
  const listeners = new Set<() => void>();
  let generation = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const schedule = () => {
    if (timer === undefined && queued.size > 0) timer = setTimeout(flush, FLUSH_DELAY_MS);
  };

  function flush() {
    timer = undefined;
    const ids = [...queued];
    queued.clear();
    const round = generation;
    for (let start = 0; start < ids.length; start += CHUNK) {
      const chunk = ids.slice(start, start + CHUNK);
      for (const id of chunk) inFlight.add(id);
      resolve(chunk).then(
        (answer) => {
          for (const id of chunk) inFlight.delete(id);
          if (round !== generation) return;
          const found = new Map(answer.map((note) => [note.id.toLowerCase(), note]));
          for (const id of chunk) {
            const note = found.get(id);
            known.set(id, note ? { state: note.trashed ? "trashed" : "live", title: note.title } : { state: "missing", title: "" });
          }
          for (const listener of [...listeners]) listener();
        },
        () => {
          for (const id of chunk) inFlight.delete(id);
        },
      );
    }
  }

  return {
    request(ids) {
      for (const raw of ids) {
        const id = raw.toLowerCase();
        if (known.has(id) || queued.has(id) || inFlight.has(id)) continue;
        queued.add(id);
      }
      schedule();
    },
    get: (id) => known.get(id.toLowerCase()),
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    invalidate() {
      generation++;
      for (const id of [...known.keys(), ...inFlight]) queued.add(id);
      inFlight.clear();
      schedule();
    },
  };
}
