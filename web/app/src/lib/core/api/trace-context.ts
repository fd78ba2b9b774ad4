/** W3C trace-context values for API requests. */

const TRACE_ID = /^[0-9a-f]{32}$/;

export function isTraceId(value: unknown): value is string {
  return typeof value === "string" && TRACE_ID.test(value);
}

/** `digits` lower-case hex digits from the platform's cryptographic random source. */
function randomHex(digits: number): string {
  const bytes = crypto.getRandomValues(new Uint8Array(Math.ceil(digits / 2)));
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0"))
    .join("")
    .slice(0, digits);
}

/** The caller's trace id when it is 32 hex digits, else a fresh one. */
export function chooseTraceId(requested: string | undefined): string {
  const lower = requested?.toLowerCase();
  return isTraceId(lower) ? lower : randomHex(32);
}

export function traceparent(traceId: string): string {
  return `00-${traceId}-${randomHex(16)}-01`;
}

/** The trace id inside a `traceparent` header value, if it holds one. */
export function traceIdOf(header: string | null): string | undefined {
  const id = header?.split("-")[1]?.toLowerCase();
  return isTraceId(id) ? id : undefined;
}

export function baggage(version: string, kind: "desktop" | "web", route: string | null): string {
  const members = [`app.version=${encodeURIComponent(version)}`, `client.kind=${kind}`];
  if (route) members.push(`page.route=${encodeURIComponent(route)}`);
  return members.join(",");
}
