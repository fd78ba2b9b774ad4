import { beforeEach, describe, expect, it } from 'vitest';
import { collectProblems, problemHeading, problemLinkText } from './collect-problems';

function formWith(html: string): HTMLFormElement {
  document.body.innerHTML = `<form id="f">${html}</form>`;
  return document.getElementById('f') as HTMLFormElement;
}

describe('collecting the problems of a form', () => {
  beforeEach(() => { document.body.innerHTML = ''; });

  it('pairs each invalid control with its error text, in document order', () => {
    const form = formWith(`
      <label id="a-label" for="a">Name <span aria-hidden="true">*</span></label>
      <input id="a" aria-invalid="true" aria-describedby="a-desc a-err" />
      <p id="a-desc">What we call you</p><p id="a-err" data-field-error>Enter   a name</p>
      <label for="b">Email</label><input id="b" aria-invalid="true" aria-describedby="b-err" />
      <p id="b-err" data-field-error>Enter a valid email address</p>
      <label for="c">Fine</label><input id="c" aria-describedby="c-err" /><p id="c-err" data-field-error> </p>`);
    expect(collectProblems(form)).toEqual([
      { targetId: 'a', label: 'Name', message: 'Enter a name' },
      { targetId: 'b', label: 'Email', message: 'Enter a valid email address' },
    ]);
  });

  it('finds the target of a group error: its checked radio, given a made-up id', () => {
    const form = formWith(`
      <fieldset><legend>Size *</legend>
        <input type="radio" name="s" value="s"><input type="radio" name="s" value="m" checked>
        <p data-field-error>Pick a size</p>
      </fieldset>`);
    const problems = collectProblems(form);
    expect(problems).toEqual([{ targetId: 'f-invalid-0', label: 'Size', message: 'Pick a size' }]);
    expect((document.getElementById('f-invalid-0') as HTMLInputElement).value).toBe('m');
  });

  it('names a control by aria-label first and by aria-labelledby without hidden parts', () => {
    const form = formWith(`
      <input id="x" aria-label="Search terms" aria-invalid="true" />
      <span id="lb">Amount <span aria-hidden="true">(kg)</span></span><input id="y" aria-labelledby="lb" aria-invalid="true" />`);
    expect(collectProblems(form).map((p) => p.label)).toEqual(['Search terms', 'Amount']);
  });
});

describe('summary texts', () => {
  it.each([[1, '1 problem — fix the highlighted field'], [2, '2 problems — fix the highlighted fields']])('%i problems', (n, text) => {
    expect(problemHeading(n)).toBe(text);
  });

  it.each([
    [{ label: 'Name', message: 'Required' }, 'Name: Required'],
    [{ label: 'Name', message: '' }, 'Name'],
    [{ label: '', message: 'Required' }, 'Required'],
    [{ label: '', message: '' }, 'Check this field'],
  ])('link for %j', (parts, text) => {
    expect(problemLinkText({ targetId: 't', ...parts })).toBe(text);
  });
});
