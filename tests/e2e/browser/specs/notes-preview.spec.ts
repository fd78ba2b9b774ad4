import { expect, test } from '../support/fixtures';
import { createNote, noteBody, openNote } from './notes-editor-support';

const HOSTILE = [
  '# Hostile',
  '<script>window.__ran = "script"</script>',
  '<img src="x" onerror="window.__ran = \'onerror\'">',
  '[click me](javascript:window.__ran="link")',
  '<iframe src="javascript:window.__ran=\'frame\'"></iframe>',
  '<svg onload="window.__ran = \'svg\'"></svg>',
  '',
  'Euler: $e^{i\\pi} + 1 = 0$ and ==marked==',
  '',
  '$$',
  '\\int_0^1 x\\,dx',
  '$$',
  '',
  '```mermaid',
  'graph TD',
  '  A["<img src=x onerror=window.__ran=1>"] --> B[Done]',
  '  click A "javascript:window.__ran=2"',
  '```',
  '',
  '> [!WARNING]- Careful',
  '> inside',
].join('\n');

test('a note with math, a diagram and script payloads is previewed with nothing run', async ({ page, signIn }) => {
  await signIn(page);
  const note = await createNote(page, { title: 'Hostile', body: HOSTILE + '\n' });
  await openNote(page, note.id);
  await noteBody(page).click();
  await page.keyboard.press('Alt+Backslash');
  const mirror = page.getByRole('region', { name: 'Group 1 of 2' });
  await expect(mirror.getByText('This note is also open in the focused group, so it is read-only here.')).toBeVisible();
  const preview = mirror.locator('.note-preview');
  await expect(preview.getByRole('heading', { name: 'Hostile' })).toBeVisible();
  await expect(preview.locator('.katex').first()).toBeVisible();
  await expect(preview.locator('.note-math-block .katex-display')).toBeVisible();
  await expect(preview.locator('.note-mermaid svg')).toBeVisible();
  await expect(preview.locator('mark', { hasText: 'marked' })).toBeVisible();
  await expect(preview.locator('details.note-callout[data-callout="warning"]:not([open]) summary')).toHaveText('Careful');
  await expect(preview.getByText('<script>window.__ran = "script"</script>')).toBeVisible();

  // Pressing in the read-only group focuses it, so the preview moves to the other group.
  await preview.getByText('click me').click();
  const moved = page.getByRole('region', { name: 'Group 2 of 2' }).locator('.note-preview');
  await expect(moved.locator('.note-mermaid svg')).toBeVisible();
  expect(await page.evaluate(() => (window as unknown as { __ran?: unknown }).__ran)).toBeUndefined();
  expect(await moved.evaluate((root) => {
    const found: string[] = [];
    for (const element of root.querySelectorAll('*')) {
      if (['SCRIPT', 'IFRAME', 'OBJECT', 'EMBED', 'FOREIGNOBJECT'].includes(element.tagName.toUpperCase())) found.push(element.tagName);
      for (const attribute of element.attributes) {
        if (attribute.name.startsWith('on') || /javascript:/i.test(attribute.value)) found.push(`${element.tagName} ${attribute.name}`);
      }
    }
    return found;
  })).toEqual([]);
});
