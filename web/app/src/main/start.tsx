import { render } from 'solid-js/web';
import '../ui/styles/app.css';
import { connectShell } from '../lib/core/api/shell-connection';
import { startTelemetry } from '../lib/core/telemetry/start-telemetry';
import { shellBridge } from './desktop-shell-flag';
import { installBackForwardGuard } from './session/back-forward-guard';
import { App } from './App';

/** Boot after the entry script: telemetry, the back-forward guard, then the application into #root. */
export function start(): void {
  // Inside the desktop program the API client reaches the shell's commands (the session token).
  const bridge = shellBridge();
  if (bridge) connectShell((command, args) => bridge.invoke(command, args));
  startTelemetry();
  const root = document.getElementById('root');
  if (!root) throw new Error('Missing #root element');
  installBackForwardGuard();
  root.textContent = '';
  render(() => <App />, root);
}
