/**
 * Query serialisation: null and absent values are skipped, a list gives one
 * pair per element, an object gives pairs named `name[key]`, a date its ISO
 * text; names and values are percent-encoded as URI components.
 */
export function serialiseQuery(query: { readonly [name: string]: unknown } | undefined): string {
  const pairs: string[] = [];
  const add = (name: string, value: unknown) => {
    const text = scalarText(value);
    if (text !== undefined) pairs.push(`${encodeURIComponent(name)}=${encodeURIComponent(text)}`);
  };
  for (const [name, value] of Object.entries(query ?? {})) {
    if (Array.isArray(value)) {
      for (const element of value) add(name, element);
    } else if (isPlainObject(value)) {
      for (const [key, member] of Object.entries(value)) add(`${name}[${key}]`, member);
    } else {
      add(name, value);
    }
  }
  return pairs.length > 0 ? `?${pairs.join("&")}` : "";
}

function scalarText(value: unknown): string | undefined {
  if (value === null || value === undefined) return undefined;
  if (value instanceof Date) return value.toISOString();
  if (typeof value === "object") return JSON.stringify(value);
  return String(value);
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  if (value === null || typeof value !== "object") return false;
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}
