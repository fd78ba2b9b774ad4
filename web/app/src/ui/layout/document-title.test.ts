import { describe, expect, it } from 'vitest';
import { documentTitle } from './document-title';

describe('document title', () => {
  it.each([
    ['explicit title wins', 'Weekly review', 'Notes', '/notes/abc', 'Weekly review · Morvantile'],
    ['first heading with a run of spaces', null, 'Modules   and\n  more', '/', 'Modules and more · Morvantile'],
    ['blank heading falls back to the app label', null, '   ', '/notes/abc', 'Notes · Morvantile'],
    ['section prefix label', null, null, '/account/settings', 'Account · Morvantile'],
    ['docs use their section label', null, null, '/Docs/notes', 'Documentation · Morvantile'],
    ['a prefix must end at a segment', null, null, '/notesy', 'Morvantile'],
    ['nothing known', null, null, '/nothing', 'Morvantile'],
    ['the product name alone is not repeated', null, 'Morvantile', '/', 'Morvantile'],
  ])('%s', (_name, explicit, heading, path, expected) => {
    expect(documentTitle(explicit, heading, path)).toBe(expected);
  });
});
