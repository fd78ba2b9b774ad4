/**
 * The version a patch names. A patch without a body may name the newest
 * version known anywhere: a title or folder change made elsewhere does not
 * make it stale. A body patch does the same unless a body write outside the
 * editor is known to be newer than its base; then it names its base, so that
 * the server refuses it and the two bodies are merged.
 */
export function chooseVersion(input: { hasBody: boolean; base: number; cached: number | undefined; knownBodyWrite: number | undefined }): number {
  const { hasBody, base, cached, knownBodyWrite } = input;
  if (!hasBody || knownBodyWrite === undefined || knownBodyWrite <= base) return Math.max(base, cached ?? base);
  return base;
}
