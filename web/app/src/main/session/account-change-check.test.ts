import { beforeEach, describe, expect, it, vi } from 'vitest';

const A = 'account-a';
const B = 'account-b';

// Fresh module state per case: the page's remembered account and its read flag.
async function freshCheck() {
  vi.resetModules();
  const check = await import('./account-change-check');
  const storage = await import('../../lib/core/storage/local-storage');
  return { ...check, ...storage };
}

function seedAccountKeys() {
  localStorage.setItem('morvantile:chat-drafts', '{"c1":"half a message"}');
  localStorage.setItem('morvantile:notes:unsaved:n1', 'unsaved body');
  localStorage.setItem('morvantile:fitness:run:r1', '{}');
  localStorage.setItem('morvantile:diagrams:unsaved:d1', '{}');
  localStorage.setItem('notes-open-tabs', '["n1"]');
  localStorage.setItem('theme', 'dark');
  localStorage.setItem('notes-right-pane-width', '320');
}

const accountKeysLeft = () =>
  Object.keys(localStorage).filter((key) => key.startsWith('morvantile:') && key !== 'morvantile:account' || key === 'notes-open-tabs');

beforeEach(() => localStorage.clear());

describe('account change check on the first read of a page', () => {
  it.each([
    // marker before, account read, wiped?, marker after
    [null, A, false, A],
    [A, A, false, A],
    ['', A, true, A],
    ['demo:guest', A, true, A],
    [B, A, true, A],
  ] as const)('marker %j, signed in as %j: wiped=%j, marker becomes %j', async (marker, account, wiped, after) => {
    if (marker !== null) localStorage.setItem('morvantile:account', marker);
    seedAccountKeys();
    const { checkAccountChange } = await freshCheck();
    expect(checkAccountChange({ id: account })).toBe('continue');
    expect(accountKeysLeft().length === 0).toBe(wiped);
    expect(localStorage.getItem('morvantile:account')).toBe(after);
    // Device keys stay whoever signs in.
    expect(localStorage.getItem('theme')).toBe('dark');
    expect(localStorage.getItem('notes-right-pane-width')).toBe('320');
  });

  it('nobody signed in keeps everything and answers continue', async () => {
    localStorage.setItem('morvantile:account', A);
    seedAccountKeys();
    const { checkAccountChange } = await freshCheck();
    expect(checkAccountChange(null)).toBe('continue');
    expect(localStorage.getItem('morvantile:chat-drafts')).not.toBeNull();
    expect(localStorage.getItem('morvantile:account')).toBe(A);
  });
});

describe('account change check within one page life', () => {
  it.each([
    ['the same account again', [A, A], ['continue', 'continue']],
    ['another account after one was shown', [A, B], ['continue', 'reload']],
    ['nobody after an account was shown', [A, null], ['continue', 'reload']],
    ['an account after nobody', [null, A], ['continue', 'continue']],
  ] as const)('%s', async (_, reads, answers) => {
    localStorage.setItem('morvantile:account', A);
    const { checkAccountChange } = await freshCheck();
    expect(reads.map((id) => checkAccountChange(id === null ? null : { id }))).toEqual(answers);
  });

  it('reloads when a wipe removed an account key that this page had read', async () => {
    localStorage.setItem('morvantile:account', A);
    seedAccountKeys();
    const { checkAccountChange, readStored } = await freshCheck();
    expect(readStored('morvantile:chat-drafts')).not.toBeNull();
    expect(checkAccountChange({ id: B })).toBe('reload');
    expect(localStorage.getItem('morvantile:chat-drafts')).toBeNull();
  });

  it('does not reload for a wipe when the page had read only device keys or empty account keys', async () => {
    localStorage.setItem('morvantile:account', A);
    localStorage.setItem('theme', 'dark');
    const { checkAccountChange, readStored } = await freshCheck();
    readStored('theme');
    readStored('morvantile:chat-drafts');
    expect(checkAccountChange({ id: B })).toBe('continue');
  });
});

describe('storage that throws', () => {
  it('counts as absent and the check carries on', async () => {
    const { checkAccountChange } = await freshCheck();
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => { throw new Error('SecurityError'); });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => { throw new Error('QuotaExceededError'); });
    expect(checkAccountChange({ id: A })).toBe('continue');
  });
});
