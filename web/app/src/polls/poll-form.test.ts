import 'temporal-polyfill/global';
import { describe, expect, it } from 'vitest';
import { checkDraft, emptyDraft, localInput, newProposal } from './poll-form';

const now = new Date('2026-06-01T12:00:00Z');

describe('the poll form', () => {
  it('starts with two empty proposals, which each need a title', () => {
    const draft = emptyDraft();
    expect(draft.items).toHaveLength(2);
    const { errors, body } = checkDraft({ ...draft, title: 'Next' }, 'UTC', now);
    expect(body).toBeNull();
    expect(Object.values(errors.itemTitles)).toEqual(['Every proposal needs a title.', 'Every proposal needs a title.']);
  });

  it.each([
    ['not a date', 'Enter a valid date and time.'],
    ['2026-06-01T11:00', 'Must be in the future.'],
  ])('refuses the closing time %s', (closes, message) => {
    expect(checkDraft({ ...emptyDraft(), title: 'T', closes }, 'UTC', now).errors.closes).toBe(message);
  });

  it('allows 50 proposals and refuses 51', () => {
    const many = (n: number) => Array.from({ length: n }, (_, i) => newProposal(`P${i}`));
    expect(checkDraft({ title: 'T', description: '', closes: '', items: many(50) }, 'UTC', now).body?.items).toHaveLength(50);
    expect(checkDraft({ title: 'T', description: '', closes: '', items: many(51) }, 'UTC', now).errors.items).toBe('At most 50 proposals.');
  });

  it('reads the closing time in the account\'s time zone', () => {
    const { body } = checkDraft({ ...emptyDraft(), title: 'T', closes: '2026-06-02T09:30', items: [newProposal('A')] }, 'Europe/Berlin', now);
    expect(body?.endDate).toBe('2026-06-02T07:30:00.000Z');
    expect(localInput('2026-06-02T07:30:00.000Z', 'Europe/Berlin')).toBe('2026-06-02T09:30');
  });

  it('trims what it sends', () => {
    const { body } = checkDraft({ title: ' T ', description: ' Intro ', closes: '', items: [newProposal(' A ', ' why ')] }, 'UTC', now);
    expect(body).toEqual({ title: 'T', description: 'Intro', endDate: null, items: [{ title: 'A', description: 'why' }] });
  });
});
