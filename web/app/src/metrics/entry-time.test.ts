import { describe, expect, it } from 'vitest';
import 'temporal-polyfill/global';
import { initialEntryTime, instantOf } from './entry-time';

const now = Temporal.PlainDateTime.from('2026-05-05T09:30');

describe('the time of a new entry', () => {
  it.each([
    ['no date', undefined, undefined, '2026-05-05T09:30', false],
    ['yesterday at a time later than now', '2026-05-04', '18:00', '2026-05-04T18:00', true],
    ['today at a later time', '2026-05-05', '18:00', '2026-05-05T09:30', false],
    ['today at an earlier time', '2026-05-05', '07:15', '2026-05-05T07:15', true],
    ['a past date without a time', '2026-05-01', undefined, '2026-05-01T12:00', true],
    ['a past date with a malformed time', '2026-05-01', '7pm', '2026-05-01T12:00', true],
    ['today without a time, before noon', '2026-05-05', undefined, '2026-05-05T09:30', false],
    ['a future date', '2026-05-06', '08:00', '2026-05-05T09:30', false],
    ['a date that does not exist', '2026-02-30', '08:00', '2026-05-05T09:30', false],
  ])('%s', (_, date, time, value, fromAddress) =>
    expect(initialEntryTime(now, date, time)).toEqual({ value, fromAddress }));

  it('reads the field in the account time zone', () => {
    expect(instantOf('2026-03-29T01:30', 'Europe/Berlin')).toBe('2026-03-29T00:30:00Z');
    expect(instantOf('not a time', 'UTC')).toBeUndefined();
  });
});
