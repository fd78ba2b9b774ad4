const PLACEHOLDER_ORIGIN = "https://return.invalid";

/**
 * Accepts a return address only when it is a same-origin path that reads the
 * same once resolved and written out again; anything else becomes "/". This
 * keeps `//elsewhere`, `/\x` and other tricks from leading off the site.
 */
export function safeReturnPath(value: unknown): string {
  if (typeof value !== "string" || !value.startsWith("/") || value.includes("\\")) return "/";
  let resolved: URL;
  try {
    resolved = new URL(value, PLACEHOLDER_ORIGIN);
  } catch {
    return "/";
  }
  if (resolved.origin !== PLACEHOLDER_ORIGIN) return "/";
  return resolved.pathname + resolved.search + resolved.hash === value ? value : "/";
}

export function isSafeReturnPath(value: unknown): value is string {
  return typeof value === "string" && safeReturnPath(value) === value;
}
