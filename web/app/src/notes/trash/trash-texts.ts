import { countText } from '../../lib/core/data/count-text';

/** What a trashed folder took along: "2 notes, 1 subfolder", or "empty". */
export function trashedContents(noteCount: number, folderCount: number): string {
  const parts = [
    noteCount > 0 ? countText(noteCount, 'note') : '',
    folderCount > 0 ? countText(folderCount, 'subfolder') : '',
  ].filter(Boolean);
  return parts.length > 0 ? parts.join(', ') : 'empty';
}

/** "Deleted {when}" in the medium date and short time style, in the account's time zone when it has one. */
export function deletedLine(deletedAt: string, timeZone: string | null | undefined): string {
  const format = new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short', ...(timeZone ? { timeZone } : {}) });
  return `Deleted ${format.format(new Date(deletedAt))}`;
}

/** The count texts the empty-trash question names: each list's loaded rows, "+" when it has more pages. */
export function emptyTrashCounts(lists: { count: number; more: boolean; singular: string }[]): string[] {
  return lists.filter((list) => list.count > 0).map((list) => countText(list.count, list.singular, list.more));
}
