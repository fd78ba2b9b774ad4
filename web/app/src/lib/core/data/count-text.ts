const numberFormat = new Intl.NumberFormat("en-US", { maximumFractionDigits: 2 });

/** "3 notes", "1 note", "50+ notes": the number, "+" when there are more, and the noun. */
export function countText(n: number, singular: string, more = false, plural = `${singular}s`): string {
  return `${numberFormat.format(n)}${more ? "+" : ""} ${n === 1 && !more ? singular : plural}`;
}
