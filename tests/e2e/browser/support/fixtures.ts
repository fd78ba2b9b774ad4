import { test as base, expect, type BrowserContext, type Page } from '@playwright/test';
import { ADMIN_EMAIL, signInLinkFor, startServer, type RunningServer } from './server';

type Cookies = Awaited<ReturnType<BrowserContext['cookies']>>;

type Fixtures = {
  /**
   * Signs the page in through the e-mailed link and lands on the dashboard.
   * Without an address it uses a brand-new account. A named account signs in
   * through the link once per server; later tests reuse its session cookies,
   * which keeps the server's limit on sign-in links out of the way.
   */
  signIn: (page: Page, email?: string) => Promise<void>;
  /** Saves account settings through the real API, as the signed-in page. */
  saveSettings: (page: Page, settings: Record<string, unknown>) => Promise<void>;
};

export const test = base.extend<Fixtures, { server: RunningServer; sessions: Map<string, Cookies> }>({
  sessions: [async ({}, use) => use(new Map()), { scope: 'worker' }],

  server: [async ({}, use) => {
    const server = await startServer();
    await use(server);
    await server.stop();
  }, { scope: 'worker' }],

  baseURL: async ({ server }, use) => use(server.origin),

  signIn: async ({ server, sessions }, use) => {
    let counter = 0;
    await use(async (page, email) => {
      const known = email ? sessions.get(email) : undefined;
      if (known) {
        await page.context().addCookies(known);
        await page.goto('/');
        await expect(page.getByRole('heading', { name: 'Modules' })).toBeVisible();
        return;
      }
      const address = email ?? `person-${Date.now()}-${counter++}@example.test`;
      await page.goto('/login');
      await page.getByLabel('Email').fill(address);
      await page.getByRole('button', { name: 'Email me a sign-in link' }).click();
      await expect(page.getByRole('heading', { name: 'Check your email' })).toBeVisible();
      let link: string | null = null;
      await expect.poll(() => (link = signInLinkFor(server.dataDir, address))).not.toBeNull();
      await page.goto(link!);
      // Signed in once the page has left the link's landing page (for the dashboard, or a first-run page).
      await page.waitForURL((url) => !url.pathname.startsWith('/iam/verify'));
      if (new URL(page.url()).pathname !== '/') await page.goto('/');
      await expect(page.getByRole('heading', { name: 'Modules' })).toBeVisible();
      if (email) sessions.set(email, await page.context().cookies());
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
