/**
 * Whether the page runs inside the desktop program: its webview defines the
 * bridge marker on the global object before any page script runs. Read once,
 * when the first script loads; nothing else (user agent, address) is tested.
 */
export type ShellBridge = {
  invoke: (command: string, args?: Record<string, unknown>) => Promise<unknown>;
  listen: (event: string, handler: (envelope: { event: string; payload: unknown }) => void) => Promise<() => void>;
};

const bridge = (globalThis as { __MORVANTILE_SHELL__?: ShellBridge }).__MORVANTILE_SHELL__ ?? null;

export const IN_DESKTOP_SHELL = bridge !== null;

export function shellBridge(): ShellBridge | null {
  return bridge;
}
