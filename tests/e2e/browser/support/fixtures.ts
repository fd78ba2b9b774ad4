import { test as base, expect, type Page } from '@playwright/test';
import { ADMIN_EMAIL, signInLinkFor, startServer, type RunningServer } from './server';

type Fixtures = {
  /** Signs the page in through the e-mailed link and lands on the dashboard. */
  signIn: (page: Page, email?: string) => Promise<void>;
  /** Saves account settings through the real API, as the signed-in page. */
  saveSettings: (page: Page, settings: Record<string, unknown>) => Promise<void>;
};

export const test = base.extend<Fixtures, { server: RunningServer }>({
  server: [async ({}, use) => {
    const server = await startServer();
    await use(server);
    await server.stop();
  }, { scope: 'worker' }],

  baseURL: async ({ server }, use) => use(server.origin),

  signIn: async ({ server }, use) => {
    let counter = 0;
    await use(async (page, email) => {
      const address = email ?? `person-${Date.now()}-${counter++}@example.test`;
      await page.goto('/login');
      await page.getByLabel('Email').fill(address);
      await page.getByRole('button', { name: 'Email me a sign-in link' }).click();
      await expect(page.getByRole('heading', { name: 'Check your email' })).toBeVisible();
      let link: string | null = null;
      await expect.poll(() => (link = signInLinkFor(server.dataDir, address))).not.toBeNull();
      await page.goto(link!);
      await expect(page.getByRole('heading', { name: 'Modules' })).toBeVisible();
    });
  },

  saveSettings: async ({}, use) => {
    await use(async (page, settings) => {
      const status = await page.evaluate(async (body) => {
        const response = await fetch('/api/account', {
          method: 'PATCH', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ settings: body }),
        });
        return response.status;
      }, settings);
      expect(status).toBe(200);
    });
  },
});

export { ADMIN_EMAIL, expect };
