import type { Page, Route } from '@playwright/test';
import { expect, test } from '../support/fixtures';

const PNG_BASE64 = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4z8DwHwAFAAH/iZk9HQAAAABJRU5ErkJggg==';
const PDF_TEXT = '%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n';
const CANCELLED_SIZE = 4321;

/** Drops files on the list as the system would: a 50 MB file, a PNG and a small text file held back by the test. */
async function dropFiles(page: Page) {
  const transfer = await page.evaluateHandle(({ png, pdf, cancelledSize }) => {
    const data = new DataTransfer();
    const big = new Uint8Array(50 * 1024 * 1024);
    big.set(new TextEncoder().encode(pdf));
    data.items.add(new File([big], 'lecture.pdf', { type: 'application/pdf' }));
    data.items.add(new File([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))], 'pixel.png', { type: 'image/png' }));
    data.items.add(new File(['x'.repeat(cancelledSize)], 'draft.txt', { type: 'text/plain' }));
    return data;
  }, { png: PNG_BASE64, pdf: PDF_TEXT, cancelledSize: CANCELLED_SIZE });
  const zone = page.getByTestId('files-drop-zone');
  await zone.dispatchEvent('dragover', { dataTransfer: transfer });
  await expect(page.getByText('Drop to add to My files')).toBeVisible();
  await zone.dispatchEvent('drop', { dataTransfer: transfer });
}

const row = (page: Page, name: string) => page.getByRole('row').filter({ has: page.getByRole('button', { name, exact: true }) });

async function rowMenu(page: Page, name: string, item: string) {
  await page.getByRole('button', { name: `Options for ${name}` }).click();
  await page.getByRole('menuitem', { name: item }).click();
}

test.describe('files', () => {
  test('uploads dropped files, cancels one, previews, moves, trashes, restores and downloads', async ({ page, signIn }) => {
    test.setTimeout(120_000);
    await signIn(page);
    // The small text file's bytes are held until it is cancelled.
    let held: Route | undefined;
    await page.route('**/api/blobs/**', async (route) => {
      if (route.request().method() === 'PUT' && route.request().postDataBuffer()?.length === CANCELLED_SIZE) {
        held = route;
        return;
      }
      await route.continue();
    });
    await page.goto('/files');
    await expect(page.getByRole('heading', { name: 'Files', level: 1 })).toBeVisible();
    await expect(page.getByText('Drop lecture slides, readings and notes here')).toBeVisible();

    await dropFiles(page);
    const uploads = page.getByRole('region', { name: 'Uploads' });
    const draft = uploads.getByRole('listitem').filter({ hasText: 'draft.txt' });
    await expect.poll(() => held !== undefined).toBe(true);
    await draft.getByRole('button', { name: 'Cancel draft.txt' }).click();
    await expect(draft.getByRole('status')).toHaveText('Cancelled');
    await held?.abort().catch(() => undefined);
    await expect(uploads.getByRole('listitem').filter({ hasText: 'lecture.pdf' }).getByRole('status')).toHaveText('Done', { timeout: 60_000 });
    await expect(uploads.getByRole('listitem').filter({ hasText: 'pixel.png' }).getByRole('status')).toHaveText('Done');
    await expect(row(page, 'lecture.pdf')).toContainText('50 MB');
    await expect(row(page, 'pixel.png')).toContainText('Image');
    await expect(row(page, 'draft.txt')).toHaveCount(0);
    const listed = await page.evaluate(async () => (await (await fetch('/api/files')).json()).items.map((item: { name: string }) => item.name));
    expect(listed).toEqual(['lecture.pdf', 'pixel.png']);

    // Previews: the image draws, the PDF loads in its frame.
    await rowMenu(page, 'pixel.png', 'Preview');
    const image = page.getByRole('dialog').getByRole('img', { name: 'pixel.png' });
    await expect(image).toBeVisible();
    expect(await image.evaluate((element: HTMLImageElement) => element.naturalWidth)).toBe(1);
    await page.getByRole('dialog').getByRole('button', { name: 'Close' }).click();
    await rowMenu(page, 'lecture.pdf', 'Preview');
    const frame = page.getByRole('dialog').locator('iframe[title="lecture.pdf"]');
    await expect(frame).toBeVisible();
    const pdfType = await frame.evaluate(async (element: HTMLIFrameElement) => (await fetch(element.src, { method: 'GET' })).headers.get('content-type'));
    expect(pdfType).toBe('application/pdf');
    await page.keyboard.press('Escape');

    // A new folder, named in place, then the PDF moves into it.
    await page.getByRole('button', { name: 'New folder' }).click();
    const name = page.getByRole('textbox', { name: 'Folder name' });
    await name.fill('Readings');
    await name.press('Enter');
    await expect(row(page, 'Readings')).toContainText('0 items');
    await rowMenu(page, 'lecture.pdf', 'Move to…');
    await page.getByRole('dialog').getByRole('radio', { name: 'Readings' }).check();
    await page.getByRole('dialog').getByRole('button', { name: 'Move here' }).click();
    await expect(row(page, 'lecture.pdf')).toHaveCount(0);
    await expect(row(page, 'Readings')).toContainText('1 item');
    await page.getByRole('button', { name: 'Readings', exact: true }).click();
    await expect(page.getByRole('navigation', { name: 'Folder path' })).toContainText('My files/Readings');
    await expect(row(page, 'lecture.pdf')).toBeVisible();

    // Download as an attachment with its name.
    const downloading = page.waitForEvent('download');
    await rowMenu(page, 'lecture.pdf', 'Download');
    const download = await downloading;
    expect(download.suggestedFilename()).toBe('lecture.pdf');

    // Trash and restore.
    await page.getByRole('link', { name: 'My files' }).click();
    await rowMenu(page, 'pixel.png', 'Move to trash');
    await expect(page.getByRole('region', { name: 'Undo' }).getByText('Moved "pixel.png" to the trash.')).toBeVisible();
    await expect(row(page, 'pixel.png')).toHaveCount(0);
    await page.goto('/files/trash');
    await expect(page.getByRole('heading', { name: 'Trash', level: 1 })).toBeVisible();
    const files = page.getByRole('region', { name: 'Files' });
    await expect(files.getByRole('listitem')).toHaveCount(1);
    await files.getByRole('button', { name: 'Restore' }).click();
    await expect(page.getByText('Restored pixel.png to My files.')).toBeVisible();
    await expect(page.getByText('The trash is empty.')).toBeVisible();
    await page.goto('/files');
    await expect(row(page, 'pixel.png')).toBeVisible();
  });

  test('keys rename and select rows, and a folder never moves into itself', async ({ page, signIn }) => {
    await signIn(page);
    await page.goto('/files');
    await page.getByRole('button', { name: 'New folder' }).click();
    await page.getByRole('textbox', { name: 'Folder name' }).press('Enter');
    // F2 on the focused row renames it in place; an unchanged name sends nothing.
    await row(page, 'New folder').focus();
    await page.keyboard.press('F2');
    await page.getByRole('textbox', { name: 'Folder name' }).press('Escape');
    await expect(row(page, 'New folder')).toBeFocused();
    await page.keyboard.press('Space');
    await expect(page.getByRole('toolbar', { name: 'Options for 1 items' })).toContainText('1 selected');
    await rowMenu(page, 'New folder', 'Move to…');
    await page.getByRole('dialog').getByRole('radio', { name: 'New folder' }).check();
    await expect(page.getByRole('dialog').getByRole('button', { name: 'Move here' })).toBeDisabled();
    await expect(page.getByRole('dialog').getByText('A folder cannot go into itself or one of its subfolders.')).toBeVisible();
  });

  test('an upload cut off by the network fails with its reason and goes through on retry', async ({ page, signIn }) => {
    await signIn(page);
    let cutOnce = true;
    await page.route('**/api/blobs/**', async (route) => {
      if (route.request().method() === 'PUT' && cutOnce) {
        cutOnce = false;
        return route.abort('connectionreset');
      }
      return route.continue();
    });
    await page.goto('/files');
    await page.getByTestId('file-picker').setInputFiles({ name: 'essay.txt', mimeType: 'text/plain', buffer: Buffer.from('A short essay.') });
    const entry = page.getByRole('region', { name: 'Uploads' }).getByRole('listitem').filter({ hasText: 'essay.txt' });
    await expect(entry.getByRole('status')).toHaveText('Failed');
    await expect(entry).toContainText('The upload was interrupted');
    await entry.getByRole('button', { name: 'Retry essay.txt' }).click();
    await expect(entry.getByRole('status')).toHaveText('Done');
    await expect(row(page, 'essay.txt')).toContainText('Text');
    // The failed try left no half-made file behind.
    const listed = await page.evaluate(async () => (await (await fetch('/api/files')).json()).items.map((item: { name: string }) => item.name));
    expect(listed).toEqual(['essay.txt']);
  });
});
