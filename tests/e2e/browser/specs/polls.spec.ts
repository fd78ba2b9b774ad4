import { ADMIN_EMAIL, expect, test } from '../support/fixtures';

test('an administrator runs a poll, a voter sorts it by drag and with the keyboard, and the results rank it', async ({ page, browser, server, signIn }) => {
  await signIn(page, ADMIN_EMAIL);
  await page.goto('/admin/polls');
  await page.getByRole('link', { name: 'New poll' }).click();
  await expect(page.getByRole('heading', { level: 1, name: 'New poll' })).toBeVisible();
  await page.getByRole('button', { name: 'Create draft' }).click();
  await expect(page.getByText('Give the poll a title.')).toBeVisible();
  await expect(page.getByText('Every proposal needs a title.')).toHaveCount(2);
  await page.getByRole('textbox', { name: 'Title', exact: true }).fill('What should we build next?');
  await page.getByLabel('Introduction').fill('Tell us what matters.');
  await page.getByRole('textbox', { name: 'Proposal 1 title' }).fill('Maps');
  await page.getByRole('textbox', { name: 'Proposal 2 title' }).fill('Music');
  await page.getByRole('button', { name: 'Add proposal' }).click();
  await page.getByRole('textbox', { name: 'Proposal 3 title' }).fill('Mail');
  await page.getByRole('button', { name: 'Create draft' }).click();
  await expect(page).toHaveURL(/\/admin\/polls$/);
  const draft = page.getByRole('listitem').filter({ hasText: 'What should we build next?' });
  await draft.getByRole('button', { name: 'Start' }).click();
  await expect(page.getByRole('region', { name: 'Active' })).toContainText('What should we build next?');

  const voterContext = await browser.newContext({ baseURL: server.origin });
  const voter = await voterContext.newPage();
  await signIn(voter);
  await voter.goto('/vote');
  await expect(voter.getByRole('heading', { level: 1, name: 'What should we build next?' })).toBeVisible();
  await expect(voter.getByRole('heading', { name: 'Indifferent (3)' })).toBeVisible();

  const moveWithKeys = async (title: string, entry: string) => {
    const button = voter.getByRole('button', { name: `Move ${title}` });
    await button.focus();
    await voter.keyboard.press('Enter');
    const item = voter.getByRole('menuitem', { name: entry });
    await expect(item).toBeVisible();
    for (let i = 0; i < 4 && !(await item.evaluate((el) => el.hasAttribute('data-highlighted'))); i++) await voter.keyboard.press('ArrowDown');
    await voter.keyboard.press('Enter');
  };
  // By drag: Mail onto the No lane.
  await voter.getByRole('listitem', { name: 'Mail' }).hover();
  await voter.mouse.down();
  const noLane = (await voter.locator('#lane-no').boundingBox())!;
  await voter.mouse.move(noLane.x + 20, noLane.y + 10, { steps: 10 });
  await voter.mouse.move(noLane.x + 22, noLane.y + 12, { steps: 2 });
  await voter.mouse.up();
  await expect(voter.getByRole('heading', { name: 'No (1)' })).toBeVisible();

  await moveWithKeys('Maps', 'Move to Yes');
  await moveWithKeys('Music', 'Move to Yes');
  await moveWithKeys('Music', 'Move up');
  await expect(voter.getByRole('heading', { name: 'Yes (2)' })).toBeVisible();
  const yes = voter.getByRole('region', { name: 'Yes (2)' });
  await expect(yes.getByRole('listitem')).toHaveText([/Music/, /Maps/]);

  await yes.getByRole('listitem', { name: 'Music' }).getByRole('button', { name: 'Comment' }).click();
  await voter.getByLabel('Comment on Music').fill('  Please!  ');
  await expect(voter.getByRole('button', { name: 'Comment · draft' })).toBeVisible();
  await voter.getByRole('button', { name: 'Save my vote' }).click();
  await expect(voter.getByText('Vote saved. You can change it until the poll closes.')).toBeVisible();
  await expect(voter.getByRole('button', { name: 'Saved' })).toBeDisabled();
  await voter.reload();
  await expect(voter.getByRole('region', { name: 'Yes (2)' }).getByRole('listitem')).toHaveText([/Music/, /Maps/]);
  await voterContext.close();

  await page.reload();
  await page.getByRole('region', { name: 'Active' }).getByRole('link', { name: 'Results' }).click();
  await expect(page.getByText('1 voter')).toBeVisible();
  const table = page.getByRole('table');
  await expect(table.getByRole('row').nth(1)).toContainText('Music');
  await expect(table.getByRole('row').nth(3)).toContainText('Mail');
  await expect(table.getByRole('img', { name: 'Yes 100%, Indifferent 0%, No 0%' }).first()).toBeVisible();
  await expect(page.getByRole('heading', { name: 'Comments (1)' })).toBeVisible();
  await expect(page.getByText('Please!')).toBeVisible();

  await page.goto('/admin/polls');
  await page.getByRole('button', { name: 'End poll' }).click();
  await page.getByRole('alertdialog', { name: 'End this poll?' }).getByRole('button', { name: 'End poll' }).click();
  await expect(page.getByText('No poll is open for voting.')).toBeVisible();
  await expect(page.getByRole('region', { name: 'Archive' })).toContainText('What should we build next?');
});
