import { describe, expect, it } from 'vitest';
import { verifyAddressFromPasted } from './pasted-sign-in-link';

describe('a sign-in link pasted into the installed iOS app', () => {
  it.each([
    ['https://app.example/iam/verify?token=abc-123', '/iam/verify?token=abc-123'],
    ['  https://app.example/iam/verify?token=first&token=second\n', '/iam/verify?token=first'],
    ['https://app.example/iam/verify?token=a%2Bb', '/iam/verify?token=a%2Bb'],
    ['https://app.example/iam/verify', '/iam/verify'],
    ['https://app.example/login?token=abc', 'invalid'],
    ['abc-123', 'invalid'],
    ['', null],
    ['   ', null],
  ])('%j gives %j', (text, expected) => {
    expect(verifyAddressFromPasted(text)).toBe(expected);
  });
});
