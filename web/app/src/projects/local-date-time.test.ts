import { describe, expect, it } from 'vitest';
import { instantOfLocal, localInputOf } from './local-date-time';

describe('local date and time in the account zone', () => {
  it.each([
    ['2026-03-29T02:30', 'Europe/Berlin', '2026-03-29T01:30:00.000Z'],
    ['2026-06-01T09:00', 'America/New_York', '2026-06-01T13:00:00.000Z'],
    ['', 'UTC', null],
    ['tomorrow', 'UTC', undefined],
  ])('%s in %s', (value, zone, instant) => {
    expect(instantOfLocal(value, zone)).toBe(instant);
  });

  it('shows an instant back in the zone', () => {
    expect(localInputOf('2026-06-01T13:00:00.000Z', 'America/New_York')).toBe('2026-06-01T09:00');
    expect(localInputOf(null, 'UTC')).toBe('');
  });
});
