import { describe, expect, it } from 'vitest';
import { spokenDuration } from './spoken-duration';

describe('spokenDuration', () => {
  it.each([
    [5400, '1 h 30 min'],
    [7200, '2 h'],
    [245, '4 min 5 s'],
    [240, '4 min'],
    [45, '45 s'],
    [0, '0 s'],
    [59.6, '1 min'],
    [3599.5, '1 h'],
  ])('%s seconds read "%s"', (seconds, text) => expect(spokenDuration(seconds)).toBe(text));
});
