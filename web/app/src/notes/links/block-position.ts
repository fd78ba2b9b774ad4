/**
 * Where a link's target sits in a body: the first line of a block named by an
 * inline or own-line marker, or the first heading with the slug.
 */
import { codeMask, findHeadings, headingSlug } from "./mentions";

/** The offset of the start of the block's first line, or null. */
export function blockStart(text: string, blockId: string): number | null {
  const code = codeMask(text);
  const lines: { from: number; text: string }[] = [];
  for (let from = 0; ; ) {
    const newline = text.indexOf("\n", from);
    lines.push({ from, text: text.slice(from, newline < 0 ? text.length : newline) });
    if (newline < 0) break;
    from = newline + 1;
  }
  const line = (i: number) => lines[i]!;
  const fenced = (i: number) => code[line(i).from] === 1;
  const blank = (i: number) => !fenced(i) && line(i).text.trim() === "";
  const inline = new RegExp(`\\s\\^${blockId.replace(/-/g, "\\-")}\\s*$`);
  for (let i = 0; i < lines.length; i++) {
    if (fenced(i) && line(i).text !== "") continue;
    if (line(i).text.trim() === `^${blockId}` && (i === 0 || blank(i - 1)) && (i === lines.length - 1 || blank(i + 1))) {
      let above = i;
      while (above > 0 && blank(above - 1)) above--;
      if (above === 0) return line(i).from;
      let first = above - 1;
      const inFence = fenced(first);
      while (first > 0 && (inFence ? fenced(first - 1) : !blank(first - 1) && !fenced(first - 1))) first--;
      return line(first).from;
    }
    if (inline.test(line(i).text)) return line(i).from;
  }
  return null;
}

/** The offset of the first heading whose slug equals the fragment's, or null. */
export function headingStart(text: string, fragment: string): number | null {
  const wanted = headingSlug(fragment);
  return findHeadings(text).find((heading) => heading.slug === wanted)?.from ?? null;
}
