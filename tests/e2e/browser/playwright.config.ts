import { defineConfig } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { availableParallelism } from 'node:os';

// Debian's Chromium from PATH; Playwright never downloads a browser here.
const chromium = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

export default defineConfig({
  testDir: './specs',
  fullyParallel: false,
  // Each worker runs its own server and browser: one per two cores, and two on the smallest
  // machines, where the tests mostly wait (MORVANTILE_E2E_WORKERS sets another number).
  workers: Number(process.env.MORVANTILE_E2E_WORKERS) || Math.max(2, Math.floor(availableParallelism() / 2)),
  retries: 0,
  timeout: 60_000,
  expect: { timeout: 10_000 },
  reporter: [['list'], ['junit', { outputFile: process.env.JUNIT_OUTPUT ?? 'test-results/junit.xml' }]],
  use: {
    browserName: 'chromium',
    viewport: { width: 1280, height: 800 },
    launchOptions: {
      executablePath: chromium,
      args: [
        '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync',
      ],
    },
    // Requests a service worker makes never reach page.route, so only the worker's own tests allow one.
    serviceWorkers: 'block',
    trace: 'off',
  },
});
