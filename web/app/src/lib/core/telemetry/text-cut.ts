/** The text cut to at most `max` characters. */
export function cutText(text: string, max: number): string {
  return text.length > max ? text.slice(0, max) : text;
}
