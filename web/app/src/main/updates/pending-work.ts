/**
 * Work that must finish, or be asked about, before the page goes away for an
 * update: running uploads and pending note saves. The areas that own that
 * work register here; the update notices and the leave confirmation read it.
 */
type UploadsCheck = () => boolean;
type SavesSettler = () => Promise<unknown>;

const uploadChecks = new Set<UploadsCheck>();
const saveSettlers = new Set<SavesSettler>();

/** Registers a check that answers whether uploads are running or queued; returns the unregistration. */
export function registerUploadsCheck(check: UploadsCheck): () => void {
  uploadChecks.add(check);
  return () => uploadChecks.delete(check);
}

/** Registers a function that resolves once the area's pending note saves have settled. */
export function registerNoteSavesSettler(settle: SavesSettler): () => void {
  saveSettlers.add(settle);
  return () => saveSettlers.delete(settle);
}

export function uploadsInProgress(): boolean {
  for (const check of uploadChecks) if (check()) return true;
  return false;
}

/** Resolves when every pending note save has settled (failed saves count as settled), or after `timeoutMs`. */
export function noteSavesSettled(timeoutMs: number): Promise<void> {
  const all = Promise.allSettled([...saveSettlers].map((settle) => settle()));
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timeout = new Promise<void>((done) => { timer = setTimeout(done, timeoutMs); });
  return Promise.race([all.then(() => undefined), timeout]).finally(() => clearTimeout(timer));
}
