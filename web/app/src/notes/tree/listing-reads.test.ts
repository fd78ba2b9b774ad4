import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ListingParams } from './tree-types';

const calls: string[] = [];
const page = (label: string) => ({ items: [{ kind: 'note' as const, id: label, title: label, folderId: null }], nextCursor: null });

vi.mock('../../lib/core/api/client', () => ({
  api: {
    listNoteChildren: vi.fn(async ({ query }: { query: { folderId?: string; cursor?: string } }) => {
      calls.push(`children ${query.folderId ?? 'top'}${query.cursor ? ` ${query.cursor}` : ''}`);
      return page(`direct ${query.folderId ?? 'top'}`);
    }),
    listNoteChildrenExpanded: vi.fn(async ({ query }: { query: { folderId?: string } }) => {
      calls.push(`expanded ${query.folderId ?? 'top'}`);
      const asked = query.folderId ?? null;
      return [
        { folderId: asked, page: page(`expanded ${asked ?? 'top'}`) },
        { folderId: 'only-child', page: page('expanded only-child') },
      ];
    }),
  },
}));

const { folderExpansion } = await import('./tree-requests');
const params = (folderId: string | null): ListingParams => ({ folderId, order: 'name_asc', foldersFirst: true });
const firstLabel = async (folderId: string | null) => (await folderExpansion.read(params(folderId))).items[0]!.id;

beforeEach(() => {
  vi.useFakeTimers();
  calls.length = 0;
  folderExpansion.clear();
});
afterEach(() => vi.useRealTimers());

describe('folder listing reads', () => {
  it('expands the top level every time, and serves a sent-along folder once', async () => {
    expect(await firstLabel(null)).toBe('expanded top');
    expect(folderExpansion.arrived(params('only-child'))).toBe(true);
    expect(await firstLabel('only-child')).toBe('expanded only-child');
    expect(await firstLabel('only-child')).toBe('direct only-child');
    expect(await firstLabel(null)).toBe('expanded top');
    expect(calls).toEqual(['expanded top', 'children only-child', 'expanded top']);
  });

  it('reads a sent-along folder directly once its page is older than 120 seconds', async () => {
    await firstLabel(null);
    vi.advanceTimersByTime(120_001);
    expect(folderExpansion.arrived(params('only-child'))).toBe(false);
    expect(await firstLabel('only-child')).toBe('direct only-child');
  });

  it('keeps sent-along pages apart per order', async () => {
    await firstLabel(null);
    expect(folderExpansion.arrived({ ...params('only-child'), order: 'name_desc' })).toBe(false);
  });

  it('prefetches a closed folder once while its page waits, and reads later pages by cursor', async () => {
    folderExpansion.prefetch(params('f9'));
    folderExpansion.prefetch(params('f9'));
    expect(await firstLabel('f9')).toBe('expanded f9');
    await folderExpansion.read(params('f9'), 'next');
    expect(calls).toEqual(['expanded f9', 'children f9 next']);
  });
});
