import { type Page, type PageParams, WHOLE_LIST_PAGE_SIZE } from "./paging";

const PAGE_LIMIT = 100;

/**
 * Every item of a paged list: pages of 100 from no cursor to a null
 * `nextCursor`. A list of more than 100 pages, or a page that points back to
 * its own cursor, fails instead of looping.
 */
export async function readWholeList<T>(readPage: (params: PageParams) => Promise<Page<T>>): Promise<T[]> {
  const items: T[] = [];
  let cursor: string | undefined;
  for (let pages = 0; ; pages += 1) {
    if (pages === PAGE_LIMIT) throw new Error(`The list has more than ${PAGE_LIMIT} pages`);
    const page = await readPage(cursor === undefined ? { limit: WHOLE_LIST_PAGE_SIZE } : { limit: WHOLE_LIST_PAGE_SIZE, cursor });
    items.push(...page.items);
    if (page.nextCursor === null || page.nextCursor === undefined) return items;
    if (page.nextCursor === cursor) throw new Error("A page points back to itself");
    cursor = page.nextCursor;
  }
}

/** The items when there are at most `max`; a page that must show all at once fails otherwise. */
export function capItems<T>(items: T[], max: number, what: string): T[] {
  if (items.length > max) throw new Error(`Too many ${what} to show at once (${items.length}, at most ${max}).`);
  return items;
}
