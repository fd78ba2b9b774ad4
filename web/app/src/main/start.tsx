import { render } from 'solid-js/web';
import '../ui/styles/app.css';
import { connectShell } from '../lib/core/api/shell-connection';
import { startTelemetry } from '../lib/core/telemetry/start-telemetry';
import { IN_DESKTOP_SHELL } from './desktop-shell-flag';
import { invokeShell } from './desktop/shell-bridge';
import { watchInstallability } from './install-prompt';
import { installBackForwardGuard } from './session/back-forward-guard';
import { signedInAccount } from './session/signed-in-account';
import { App } from './App';
import { watchBrowserUpdates } from './updates/watch-browser-updates';

/** Boot after the entry script: telemetry, the back-forward guard, then the application into #root. */
export async function start(): Promise<void> {
  // Inside the desktop program the API client reaches the shell's commands (the session token).
  if (IN_DESKTOP_SHELL) connectShell(invokeShell);
  startTelemetry();
  watchInstallability();
  const root = document.getElementById('root');
  if (!root) throw new Error('Missing #root element');
  installBackForwardGuard();
  // Almost every page asks who is signed in: the request leaves before the
  // tree renders, and the router's read shares it.
  void signedInAccount().catch(() => undefined);
  root.textContent = '';
  render(() => <App />, root);
  if (IN_DESKTOP_SHELL) void import('./desktop/update-watcher').then((updates) => updates.watchDesktopUpdates());
  else void watchBrowserUpdates();
}
