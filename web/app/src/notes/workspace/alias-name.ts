/** A typed alias as kept: no brackets, white space runs as one space, trimmed, at most 100 characters. */
export function normaliseAlias(typed: string): string {
  return [...typed.replace(/[[\]]/g, "").replace(/\s+/g, " ").trim()].slice(0, 100).join("").trim();
}

/** Why an alias cannot be added, or null when it can. */
export function aliasProblem(alias: string, title: string, aliases: readonly string[]): string | null {
  if (alias === "") return "Type an alias.";
  if (alias.toLowerCase() === title.trim().toLowerCase()) return "That is already the note's title.";
  const taken = aliases.find((existing) => existing.toLowerCase() === alias.toLowerCase());
  return taken ? `“${alias}” is already an alias.` : null;
}
