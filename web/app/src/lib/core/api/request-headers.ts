import type { HeaderValue } from "./operation-descriptor";

const DEFAULT_HEADERS = { "Content-Type": "application/json" } as const;

/**
 * The default headers with the call's headers merged over them: null removes a
 * header, a list appends each value, an object is sent as its JSON text.
 */
export function mergeHeaders(headers: { readonly [name: string]: HeaderValue } | undefined): Headers {
  const merged = new Headers(DEFAULT_HEADERS);
  for (const [name, value] of Object.entries(headers ?? {})) {
    if (value === undefined) continue;
    if (value === null) {
      merged.delete(name);
    } else if (Array.isArray(value)) {
      merged.delete(name);
      for (const element of value) merged.append(name, String(element));
    } else if (typeof value === "object") {
      merged.set(name, JSON.stringify(value));
    } else {
      merged.set(name, String(value));
    }
  }
  return merged;
}
