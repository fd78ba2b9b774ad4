// The test build around the real web application, in a session of its own
// with a real keychain and a real API server: where every test of the web
// application in the window starts.
import { callCommand } from './page_bridge.js';
import { desktopSessionToken, startApiServer } from './api_server.js';
import { startDesktopSession, webApplicationProgramPath } from './desktop_session.js';
import { startSecretService } from './secret_service.js';

// `env` is added to the program's environment; `startServer` replaces the
// plain API server on the web origin (for tests that put something between).
export async function startWebApplicationWindow(t, { systemBrowser, env = {}, startServer = startApiServer } = {}) {
  const desktop = await startDesktopSession({
    driven: false,
    program: webApplicationProgramPath,
    ready: '!!document.querySelector("main, h1")',
    systemBrowser,
  });
  t.after(() => desktop.close());
  Object.assign(desktop.env, env);
  await startSecretService(desktop);
  const server = await startServer(desktop);
  await desktop.drive([]);
  return { desktop, server, driver: desktop.driver };
}

// Keeps a new session token of `email` in the window's keychain, as a finished
// sign-in does, and answers the token.
export async function keepSignedIn(desktop, server, email) {
  const token = await desktopSessionToken(server, email);
  const kept = await callCommand(desktop.driver, 'keep_session_token', { token });
  if (!kept.ok) throw new Error(`keep_session_token failed: ${JSON.stringify(kept)}`);
  return token;
}
