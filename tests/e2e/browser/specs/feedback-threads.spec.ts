import { ADMIN_EMAIL, expect, test } from '../support/fixtures';

test('a bug report about notes is answered by an administrator and the sender reads the reply', async ({ page, browser, server, signIn }) => {
  await signIn(page);
  await page.goto('/feedback?category=whatever');
  await expect(page.getByRole('heading', { level: 1, name: 'Send feedback' })).toBeVisible();
  await expect(page.getByLabel('General: Anything else on your mind.')).toBeChecked();
  await page.getByRole('button', { name: 'Send' }).click();
  await expect(page.getByText('Write a message')).toBeVisible();

  await page.getByLabel('Bug report: Something is broken or behaves oddly.').check();
  await page.getByLabel('Which app is this for?').selectOption({ label: 'Notes' });
  const message = page.getByLabel('Message');
  await expect(message).toHaveAttribute('placeholder', 'What happened, and what did you expect? Steps to reproduce help.');
  const report = `The tree forgets a folder ${Date.now()}`;
  await message.fill(report);
  await page.getByRole('button', { name: 'Send' }).click();
  await expect(page.getByText('Thanks!')).toBeVisible();
  await expect(page.getByText('We read every message.')).toBeVisible();

  const adminContext = await browser.newContext({ baseURL: server.origin });
  const admin = await adminContext.newPage();
  await signIn(admin, ADMIN_EMAIL);
  await expect(admin.getByRole('img', { name: 'You have unread feedback in the inbox' })).toBeVisible();
  await admin.goto('/admin');
  await admin.getByRole('link', { name: /Feedback inbox/ }).click();
  await expect(admin.getByRole('heading', { level: 1, name: 'Feedback inbox' })).toBeVisible();
  await admin.getByRole('link', { name: new RegExp(report) }).click();
  await expect(admin.getByText(/^From person-.*@example\.test\.$/)).toBeVisible();
  await expect(admin.locator('.feedback-badges')).toContainText('Bug report');
  await expect(admin.locator('.feedback-badges')).toContainText('notes');
  const reply = admin.getByLabel('Reply');
  await reply.fill('Which folder was it?');
  await reply.press('Enter');
  await expect(admin.getByRole('list', { name: 'Messages' }).getByText('Which folder was it?')).toBeVisible();
  await expect(reply).toHaveValue('');
  await expect(admin.getByText('Not seen')).toBeVisible();
  await admin.getByRole('button', { name: 'Mark reviewed' }).click();
  await expect(admin.locator('.feedback-badges')).toContainText('Reviewed');

  await page.goto('/feedback/mine');
  const row = page.getByRole('listitem').filter({ hasText: report });
  await expect(row.getByText('New reply')).toBeVisible();
  await row.getByRole('link').click();
  await expect(page.getByText('Your message and the replies to it.')).toBeVisible();
  const bubbles = page.getByRole('list', { name: 'Messages' }).getByRole('listitem');
  await expect(bubbles.nth(0)).toContainText('You');
  await expect(bubbles.nth(1)).toContainText('Them');
  await expect(bubbles.nth(1)).toContainText('Which folder was it?');
  await page.goto('/feedback/mine');
  await expect(page.getByRole('listitem').filter({ hasText: report }).getByText('New reply')).toHaveCount(0);

  await admin.reload();
  await expect(admin.getByText('Seen', { exact: true })).toBeVisible();
  await adminContext.close();
});

test('a missing thread says so, the inbox is only for administrators, and an empty vote points to ideas', async ({ page, signIn }) => {
  await signIn(page);
  await page.goto('/feedback/00000000-0000-4000-8000-000000000000');
  await expect(page.getByText('Feedback not found')).toBeVisible();
  await expect(page.getByText('This feedback no longer exists.')).toBeVisible();
  await page.goto('/admin/feedback');
  await expect(page.getByRole('heading', { name: 'Page not found' })).toBeVisible();
  await page.goto('/feedback/mine');
  await expect(page.getByText("You haven't sent any feedback yet.")).toBeVisible();

  await page.setViewportSize({ width: 390, height: 740 });
  await page.goto('/vote');
  await expect(page.getByText('Help shape Morvantile')).toBeVisible();
  await expect(page.getByText('There is nothing to vote on right now. Check back soon.')).toBeVisible();
  await page.getByRole('link', { name: 'Have an idea? Enter it here, thanks!' }).click();
  await expect(page.getByLabel('Feature idea: Something you would like Morvantile to do.')).toBeChecked();
  await expect(page.getByLabel('Message')).toHaveAttribute('placeholder', 'Tell us more');
});
