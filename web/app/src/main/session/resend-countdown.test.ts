import { describe, expect, it } from 'vitest';
import { RESEND_WAIT_MS, secondsLeft } from './resend-countdown';

describe('resend count-down', () => {
  it.each([
    [0, 60],
    [1, 60],
    [999, 60],
    [1000, 59],
    [59_001, 1],
    [RESEND_WAIT_MS, 0],
    [RESEND_WAIT_MS + 5000, 0],
  ])('%d ms after a send shows %d s', (elapsed, seconds) => {
    expect(secondsLeft(RESEND_WAIT_MS, elapsed)).toBe(seconds);
  });
});
