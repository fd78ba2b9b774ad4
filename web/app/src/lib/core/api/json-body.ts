/** JSON text of a request body; big integers are written as decimal strings. */
export function jsonBody(body: unknown): string {
  return JSON.stringify(body, (_, value: unknown) => (typeof value === "bigint" ? value.toString() : value));
}
