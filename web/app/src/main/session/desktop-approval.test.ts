import { describe, expect, it } from 'vitest';
import { approvalRequest, desktopSignInLink } from './desktop-approval';

describe('the desktop approval address', () => {
  it.each([
    ['?challenge=c1&state=s1', { challenge: 'c1', state: 's1' }],
    ['?state=s1&challenge=c1&challenge=c2&state=s2', { challenge: 'c1', state: 's1' }],
    ['?challenge=c1', null],
    ['?challenge=&state=s1', null],
    ['?challenge=c1&state=', null],
    ['', null],
  ])('%s gives %j', (search, expected) => {
    expect(approvalRequest(search)).toEqual(expected);
  });

  it('hands the code and state back as a form-encoded morvantile link', () => {
    const link = new URL(desktopSignInLink('a b&c', 'St-_1'));
    expect([link.protocol, link.host, link.pathname]).toEqual(['morvantile:', 'auth', '']);
    expect([...link.searchParams]).toEqual([['code', 'a b&c'], ['state', 'St-_1']]);
  });
});
