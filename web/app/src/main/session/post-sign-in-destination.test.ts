import { describe, expect, it, vi } from 'vitest';
import { postSignInDestination } from './post-sign-in-destination';

const APPROVAL = '/desktop/sign-in?challenge=abc&state=def';

describe('where a verified sign-in goes', () => {
  it.each([
    // stored return address, welcomePath, setup completed, destination
    [APPROVAL, '/welcome', false, APPROVAL],
    ['/desktop/sign-in', '/welcome', true, '/welcome'],
    ['/notes', '/welcome', true, '/welcome'],
    ['/notes', null, false, '/setup'],
    ['/notes?x=1', undefined, true, '/notes?x=1'],
    [null, null, true, '/'],
    [null, '//evil.test', true, '/'],
    [null, 'https://evil.test/', false, '/setup'],
  ] as const)('stored %j, welcome %j, setup done %j: %j', async (stored, welcome, done, destination) => {
    expect(await postSignInDestination(stored, welcome, async () => done)).toBe(destination);
  });

  it('asks about setup only when it decides', async () => {
    const setupCompleted = vi.fn(async () => false);
    await postSignInDestination(APPROVAL, null, setupCompleted);
    await postSignInDestination(null, '/welcome', setupCompleted);
    expect(setupCompleted).not.toHaveBeenCalled();
  });
});
