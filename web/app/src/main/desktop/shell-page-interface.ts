/**
 * The webview framework's page interface: the command and event object that
 * the desktop program defines on the global object before any page script
 * runs. Only the two shell functions load this module, so a browser tab never
 * does.
 */
export type ShellEnvelope = { event: string; payload: unknown };

type PageInterface = {
  invoke: (command: string, args?: Record<string, unknown>) => Promise<unknown>;
  listen: (event: string, handler: (envelope: ShellEnvelope) => void) => Promise<() => void>;
};

function pageInterface(): PageInterface {
  const found = (globalThis as { __MORVANTILE_SHELL__?: PageInterface }).__MORVANTILE_SHELL__;
  if (!found) throw new Error('This page is not running in the desktop app.');
  return found;
}

export function invoke(command: string, args?: Record<string, unknown>): Promise<unknown> {
  return pageInterface().invoke(command, args);
}

export function listen(event: string, handler: (envelope: ShellEnvelope) => void): Promise<() => void> {
  return pageInterface().listen(event, handler);
}
