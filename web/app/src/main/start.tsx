import { render } from 'solid-js/web';
import '../ui/styles/app.css';
import { startTelemetry } from '../lib/core/telemetry/start-telemetry';
import { App } from './App';

/** Boot after the entry script: telemetry, then the application into #root. */
export function start(): void {
  startTelemetry();
  const root = document.getElementById('root');
  if (!root) throw new Error('Missing #root element');
  root.textContent = '';
  render(() => <App />, root);
}
