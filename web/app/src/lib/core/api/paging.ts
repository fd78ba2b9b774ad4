/** One page of a list operation. */
export interface Page<T> {
  items: T[];
  /** Opaque; null on the last page. */
  nextCursor: string | null;
}

export interface PageParams {
  limit: number;
  cursor?: string;
}

/** Page size of ordinary lists. */
export const PAGE_SIZE = 50;
/** Page size of whole-list reads. */
export const WHOLE_LIST_PAGE_SIZE = 100;
