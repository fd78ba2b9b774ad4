import { describe, expect, it, vi } from 'vitest';
import { ApiRequestError } from '../../lib/core/api/api-request-error';
import { knownBodyWriteVersion } from '../note-caches/known-body-writes';
import { forgetRecentNote, recentNoteVersion, rememberNote, type Note } from '../note-caches/recent-notes';
import { patchBaseVersion, sendMetadataPatch } from './metadata-patch';

const note = (id: string, version: number): Note => ({
  id, title: 'T', body: '', tags: [], tagColors: [], aliases: [], folderId: null, version, createdAt: '', updatedAt: '',
});
const stale = (currentVersion?: number) =>
  new ApiRequestError({
    code: 'version_conflict', message: 'Changed elsewhere', status: 409,
    extensions: currentVersion === undefined ? {} : { currentVersion },
  });

describe('version of a metadata patch', () => {
  it.each([
    { known: 3, cached: undefined, sent: 3 },
    { known: 3, cached: 5, sent: 5 },
    { known: 7, cached: 5, sent: 7 },
  ])('known $known, cached $cached: sends $sent', ({ known, cached, sent }) => {
    expect(patchBaseVersion(known, cached)).toBe(sent);
  });

  it('takes the newer version from the recent-notes cache', async () => {
    rememberNote(note('a1', 6));
    const send = vi.fn(async (id: string, body: { version: number }) => note(id, body.version + 1));
    await sendMetadataPatch('a1', 2, { title: 'New' }, send);
    expect(send).toHaveBeenCalledWith('a1', { title: 'New', version: 6 });
    expect(recentNoteVersion('a1')).toBe(7);
    forgetRecentNote('a1');
  });
});

describe('retry of a stale metadata patch', () => {
  it.each([
    { what: 'a move retried once on the current version', fields: { folderId: 'f' }, answers: [stale(4), null], calls: [1, 4], fails: false },
    { what: 'a second conflict reported', fields: { folderId: 'f' }, answers: [stale(4), stale(5)], calls: [1, 4], fails: true },
    { what: 'a conflict without the current version reported', fields: { title: 'x' }, answers: [stale()], calls: [1], fails: true },
    { what: 'a patch with a body never retried', fields: { body: 'text' }, answers: [stale(4)], calls: [1], fails: true },
    {
      what: 'another failure reported at once', fields: { title: 'x' },
      answers: [new ApiRequestError({ code: 'conflict', message: 'Taken', status: 409 })], calls: [1], fails: true,
    },
  ])('$what', async ({ fields, answers, calls, fails }) => {
    forgetRecentNote('b2');
    const queue = [...answers];
    const send = vi.fn(async (id: string, body: { version: number }) => {
      const answer = queue.shift();
      if (answer) throw answer;
      return note(id, body.version + 1);
    });
    const outcome = sendMetadataPatch('b2', 1, fields, send);
    if (fails) await expect(outcome).rejects.toBeInstanceOf(ApiRequestError);
    else await expect(outcome).resolves.toMatchObject({ version: 5 });
    expect(send.mock.calls.map(([, body]) => body.version)).toEqual(calls);
  });

  it('records the version of a body written along with the metadata', async () => {
    await sendMetadataPatch('c3', 8, { body: 'new text' }, async (id, body) => note(id, body.version + 1));
    expect(knownBodyWriteVersion('c3')).toBe(9);
  });
});
