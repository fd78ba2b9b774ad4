import { sectionLabelFor } from './app-list';

const PRODUCT = 'Morvantile';

/**
 * The document title: a page's explicit title, else its first heading, else the
 * label of its section, followed by " · Morvantile"; the product name alone
 * when there is nothing else to say.
 */
export function documentTitle(explicit: string | null | undefined, firstHeading: string | null | undefined, path: string): string {
  const collapse = (text: string | null | undefined) => (text ?? '').replace(/\s+/g, ' ').trim();
  const text = collapse(explicit) || collapse(firstHeading) || sectionLabelFor(path) || '';
  if (text === '' || text === PRODUCT) return PRODUCT;
  return `${text} · ${PRODUCT}`;
}
