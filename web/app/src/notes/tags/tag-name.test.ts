import { describe, expect, it } from 'vitest';
import { normaliseTag, tagProblem } from './tag-name';

describe('typed tags', () => {
  it.each([
    { typed: '  #Reading ', stored: 'reading' },
    { typed: '@#@Work', stored: 'work' },
    { typed: '\u00a0Ünïcode\u2003', stored: 'ünïcode' },
    { typed: 'c#', stored: 'c#' },
  ])('"$typed" is stored as "$stored"', ({ typed, stored }) => {
    expect(normaliseTag(typed)).toBe(stored);
  });

  it.each([
    { name: '', problem: 'Type a tag name.' },
    { name: 'two words', problem: 'Tags cannot contain spaces.' },
    { name: 'tab\there', problem: 'Tags cannot contain spaces.' },
    { name: 'x'.repeat(51), problem: 'Tags are at most 50 characters.' },
    { name: '😀'.repeat(50), problem: null },
    { name: 'seen', problem: 'Already tagged “seen”.' },
    { name: 'fresh', problem: null },
  ])('"$name": $problem', ({ name, problem }) => {
    expect(tagProblem(name, ['seen'])).toBe(problem);
  });
});
