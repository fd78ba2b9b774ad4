// The entry script: make sure Temporal exists, then load and start the application.
// The desktop flag is read here, before any other application script runs.
import './desktop-shell-flag';
import { preloadRoute } from './routing/route-chunk-map';

/**
 * When the application's own chunks cannot load (offline, or a deployment
 * replaced them), say so instead of leaving the loading screen up forever.
 */
function showBootFailure(error: unknown): void {
  const root = document.getElementById('root');
  if (!root) return;
  const column = document.createElement('div');
  column.className = 'boot-failure';
  column.setAttribute('role', 'alert');
  const heading = document.createElement('h1');
  heading.textContent = "Morvantile couldn't load";
  const text = document.createElement('p');
  text.textContent = 'Check your connection and try again. Nothing you saved is affected.';
  const retry = document.createElement('button');
  retry.type = 'button';
  retry.textContent = 'Retry';
  retry.addEventListener('click', () => location.reload());
  const details = document.createElement('p');
  details.textContent = `Details: ${error instanceof Error && error.message ? error.message : "That didn't work. Try again in a moment."}`;
  column.append(heading, text, retry, details);
  root.replaceChildren(column);
  window.addEventListener('online', () => setTimeout(() => navigator.onLine && location.reload(), 1000), { once: true });
}

async function boot(): Promise<void> {
  // The page's own chunks come down beside the main chunk rather than after it has run.
  preloadRoute(document, location.pathname);
  if (!('Temporal' in globalThis)) await import('temporal-polyfill/global');
  const { start } = await import('./start');
  await start();
}

boot().catch(showBootFailure);
