// The entry script: make sure Temporal exists, then load and start the application.
// The desktop flag is read here, before any other application script runs.
import './desktop-shell-flag';

async function boot(): Promise<void> {
  if (!('Temporal' in globalThis)) await import('temporal-polyfill/global');
  const { start } = await import('./start');
  start();
}

void boot();
