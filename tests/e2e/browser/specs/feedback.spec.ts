import { ADMIN_EMAIL, expect, test } from '../support/fixtures';

test.beforeEach(async ({ page, signIn }) => {
  await signIn(page, ADMIN_EMAIL);
  await page.goto('/admin/ui-components');
  await expect(page.getByRole('heading', { level: 1, name: 'Interface components' })).toBeVisible();
});

test.describe('toasts', () => {
  test('F8 reaches the toast, Escape dismisses it and focus returns', async ({ page }) => {
    const trigger = page.getByRole('button', { name: 'Show an undo toast' });
    await trigger.click();
    const region = page.getByRole('region', { name: 'Undo' });
    await expect(region.getByText('Moved "Groceries" to the trash.')).toBeVisible();
    await expect(page.locator('[data-announcer="polite"]')).toHaveText(/Moved "Groceries" to the trash\./);

    await page.keyboard.press('F8');
    await expect(region.getByRole('button', { name: 'Undo' })).toBeFocused();
    await page.keyboard.press('Escape');
    await expect(region.getByText('Moved "Groceries" to the trash.')).toHaveCount(0);
    await expect(trigger).toBeFocused();
  });

  test('a new undo toast replaces the previous one, and only it can be undone', async ({ page }) => {
    await page.getByRole('button', { name: 'Show an undo toast' }).click();
    await page.getByRole('button', { name: 'Show an undo toast' }).click();
    const region = page.getByRole('region', { name: 'Undo' });
    await expect(region.locator('.toast')).toHaveCount(1);
    await region.getByRole('button', { name: 'Undo' }).click();
    await expect(page.getByText('Undone 1 time.')).toBeVisible();
    await expect(region.locator('.toast')).toHaveCount(0);
  });

  test('toasts queue behind the one shown, each with a Dismiss button', async ({ page }) => {
    await page.getByRole('button', { name: 'Show an undo toast' }).click();
    await page.getByRole('button', { name: 'Queue a toast with a link' }).click();
    const region = page.getByRole('region', { name: 'Undo' });
    await expect(region.getByText('Could not restore the note.')).toHaveCount(0);
    await region.getByRole('button', { name: 'Dismiss' }).click();
    await expect(region.getByText('Could not restore the note.')).toBeVisible();
    await expect(region.getByRole('link', { name: 'Open the trash' })).toBeVisible();
  });

  test('the count-down waits while the pointer is over the toast', async ({ page }) => {
    await page.clock.install();
    await page.getByRole('button', { name: 'Show an undo toast' }).click();
    const toast = page.getByRole('region', { name: 'Undo' }).locator('.toast');
    await toast.hover();
    await page.clock.runFor(15_000);
    await expect(toast).toBeVisible();
    await page.mouse.move(5, 5);
    await page.clock.runFor(10_500);
    await expect(toast).toHaveCount(0);
  });

  test('on a narrow window the undo toast sits above the bottom bar', async ({ page }) => {
    await page.setViewportSize({ width: 390, height: 740 });
    await page.getByRole('button', { name: 'Show an undo toast' }).click();
    const toast = (await page.getByRole('region', { name: 'Undo' }).locator('.toast').boundingBox())!;
    const bar = (await page.locator('aside.sidebar').boundingBox())!;
    expect(toast.y + toast.height).toBeLessThanOrEqual(bar.y);
  });

  test('update notices wait at the top until acted on', async ({ page }) => {
    await page.getByRole('button', { name: 'Show a notice' }).click();
    const notices = page.getByRole('region', { name: 'App updates' });
    await expect(notices.getByText('A new version is ready.')).toBeVisible();
    await notices.getByRole('button', { name: 'Update' }).click();
    await expect(notices.locator('.toast')).toHaveCount(0);
  });
});

test.describe('confirmation dialog', () => {
  test('opens on the cancel button; Escape and cancel answer no, confirm answers yes', async ({ page }) => {
    const ask = page.getByRole('button', { name: 'Delete the example note' });
    await ask.click();
    const dialog = page.getByRole('alertdialog', { name: 'Delete the note "Groceries"?' });
    await expect(dialog).toBeVisible();
    await expect(dialog).toHaveAccessibleDescription("This can't be undone.");
    await expect(dialog.getByRole('button', { name: 'Keep note' })).toBeFocused();
    await page.keyboard.press('Escape');
    await expect(dialog).toHaveCount(0);
    await expect(page.getByText('You chose to keep it.')).toBeVisible();

    await ask.click();
    await dialog.getByRole('button', { name: 'Delete note' }).click();
    await expect(page.getByText('You chose to delete.')).toBeVisible();
  });

  test('leaving a form with unsaved changes asks first', async ({ page }) => {
    const name = page.getByLabel('Name');
    await name.fill('Half-typed');
    await page.getByRole('navigation', { name: 'Main' }).getByRole('link', { name: 'Dashboard' }).click();
    const dialog = page.getByRole('alertdialog', { name: 'Leave this page?' });
    await expect(dialog).toHaveAccessibleDescription('Your changes are not saved.');
    await dialog.getByRole('button', { name: 'Stay' }).click();
    await expect(page).toHaveURL(/\/admin\/ui-components$/);
    await expect(name).toHaveValue('Half-typed');

    await page.getByRole('navigation', { name: 'Main' }).getByRole('link', { name: 'Dashboard' }).click();
    await dialog.getByRole('button', { name: 'Leave without saving' }).click();
    await expect(page.getByRole('heading', { name: 'Modules' })).toBeVisible();
    await expect(dialog).toHaveCount(0);
  });
});

test.describe('forms', () => {
  test('closing the window with unsaved changes asks the browser\'s own question', async ({ page }) => {
    await page.getByLabel('Name').fill('Half-typed');
    const asked = page.waitForEvent('dialog');
    const closed = page.waitForEvent('close');
    await page.close({ runBeforeUnload: true });
    const dialog = await asked;
    expect(dialog.type()).toBe('beforeunload');
    await dialog.accept();
    await closed;
  });

  test('the problem summary lists each invalid field and focus goes to the first', async ({ page }) => {
    await page.getByLabel('Email').fill('not-an-address');
    await page.getByRole('button', { name: 'Save example' }).click();
    const summary = page.getByRole('alert').filter({ hasText: 'problems' });
    await expect(summary.getByText('2 problems — fix the highlighted fields')).toBeVisible();
    await expect(summary.getByRole('link')).toHaveText(['Name: Enter a name', 'Email: Enter a valid email address']);
    await expect(page.getByLabel('Name')).toBeFocused();
    await summary.getByRole('link', { name: /^Email/ }).click();
    await expect(page.getByLabel('Email')).toBeFocused();
  });

  test('a general error heads the summary box and takes focus', async ({ page }) => {
    await page.getByLabel('Name').fill('Ada');
    await page.getByLabel('Email').fill('ada@example.test');
    await page.getByLabel('Answer with a general error').check();
    await page.getByRole('button', { name: 'Save example' }).click();
    const box = page.locator('.problem-summary');
    await expect(box).toHaveText('The server could not save this example. Try again in a moment.');
    await expect(box).toBeFocused();
  });

  test('the number field reads locale-style numbers and steps with the arrow keys', async ({ page }) => {
    const amount = page.getByLabel('Amount');
    await amount.fill('1,5');
    await expect(amount).toHaveValue('1,5');
    await amount.press('ArrowUp');
    await expect(amount).toHaveValue('2');
    await amount.fill('');
    await amount.press('ArrowUp');
    await expect(amount).toHaveValue('0');
    await amount.fill('99.75');
    await amount.press('ArrowUp');
    await expect(amount).toHaveValue('100');
    await amount.fill('1e3');
    await expect(amount).toHaveValue('1e3');

    await page.getByLabel('Name').fill('Ada');
    await page.getByLabel('Email').fill('ada@example.test');
    await amount.fill('1.234,5');
    await page.getByRole('button', { name: 'Save example' }).click();
    await expect(page.getByText('Saved Ada with amount 1234.5.')).toBeVisible();
  });
});

test.describe('data sections and error panels', () => {
  test('a quick read never shows loading text; a slow one does after 300 ms', async ({ page }) => {
    await page.evaluate(() => {
      const seen: string[] = [];
      (window as unknown as { seenLoading: string[] }).seenLoading = seen;
      new MutationObserver(() => {
        for (const line of document.querySelectorAll('.loading-line')) if (line.textContent) seen.push(line.textContent);
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    await page.getByRole('button', { name: 'Quick read' }).click();
    await expect(page.getByText('Arrived within 300 ms, so no loading text showed.')).toBeVisible();
    expect(await page.evaluate(() => (window as unknown as { seenLoading: string[] }).seenLoading)).toEqual([]);

    await page.getByRole('button', { name: 'Slow read' }).click();
    await expect(page.getByText('Loading the example…')).toBeVisible();
    await expect(page.getByText('Arrived after 1.2 s.')).toBeVisible();
  });

  test('"Show more" loads the next pages, by itself once it is near the window', async ({ page }) => {
    await page.getByRole('button', { name: 'Open the example list' }).click();
    await expect(page.getByText('20 of 45 shown')).toBeVisible();
    // The control is within 1200 pixels of the window, so the rest arrives on its own.
    await page.getByRole('button', { name: 'Show more' }).scrollIntoViewIfNeeded();
    await expect(page.getByText('45 of 45 shown')).toBeVisible();
    await expect(page.getByRole('button', { name: 'Show more' })).toHaveCount(0);
  });

  test('a failing read stays inside its section and "Retry" runs it again', async ({ page }) => {
    await page.getByRole('button', { name: 'Failing read' }).click();
    await expect(page.getByText("Couldn't load the example.")).toBeVisible();
    await expect(page.getByText('The example read failed on purpose.')).toBeVisible();
    await expect(page.getByRole('heading', { level: 1, name: 'Interface components' })).toBeVisible();
    await page.locator('.page-message').filter({ hasText: "Couldn't load the example." }).getByRole('button', { name: 'Retry' }).click();
    await expect(page.getByText('Arrived after 1.2 s.')).toBeVisible();
  });

  test('a failing page shows its error panel beside a working sidebar', async ({ page }) => {
    await page.getByRole('button', { name: 'Fail this page' }).click();
    await expect(page.getByRole('heading', { name: "This page couldn't load." })).toBeVisible();
    await expect(page.getByText('Nothing you saved is affected. The gallery failed on purpose.')).toBeVisible();
    await page.getByRole('button', { name: 'Retry' }).click();
    await expect(page.getByRole('heading', { level: 1, name: 'Interface components' })).toBeVisible();

    await page.getByRole('button', { name: 'Fail this page' }).click();
    await page.getByRole('navigation', { name: 'Main' }).getByRole('link', { name: 'Dashboard' }).click();
    await expect(page.getByRole('heading', { name: 'Modules' })).toBeVisible();
  });
});

test('an error that escapes every page shows the root screen, which reloads once back online', async ({ page }) => {
  await page.route('**/assets/privacy-*.js', (route) => route.abort('internetdisconnected'));
  await page.goto('/privacy');
  await expect(page.getByRole('heading', { name: "Morvantile couldn't load" })).toBeVisible();
  await expect(page.getByText('Check your connection and try again. Nothing you saved is affected.')).toBeVisible();
  await expect(page.getByText(/^Details: /)).toBeVisible();
  await page.unroute('**/assets/privacy-*.js');
  await page.evaluate(() => window.dispatchEvent(new Event('online')));
  await expect(page.getByRole('heading', { name: 'Privacy Policy' })).toBeVisible();
});

test('when the application itself cannot load, the loading screen gives way to an explanation', async ({ page }) => {
  await page.route('**/assets/start-*.js', (route) => route.abort('internetdisconnected'));
  await page.goto('/terms');
  await expect(page.getByRole('heading', { name: "Morvantile couldn't load" })).toBeVisible();
  await page.unroute('**/assets/start-*.js');
  await page.getByRole('button', { name: 'Retry' }).click();
  await expect(page.getByRole('heading', { name: 'Terms of Service' })).toBeVisible();
});
