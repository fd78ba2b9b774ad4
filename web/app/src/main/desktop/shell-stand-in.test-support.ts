/**
 * A stand-in for the desktop program's page interface: commands answer from
 * a table of handlers (recorded in order), and `emit` sends an event to the
 * page's listeners the way the shell does, wrapped in its envelope.
 */
import { vi } from 'vitest';

type Handler = (args: Record<string, unknown> | undefined) => unknown;

export function installShellStandIn(commands: Record<string, Handler> = {}) {
  const calls: string[] = [];
  const listeners = new Map<string, Set<(envelope: { event: string; payload: unknown }) => void>>();
  const shell = {
    invoke: vi.fn(async (command: string, args?: Record<string, unknown>) => {
      calls.push(command);
      const handler = commands[command];
      if (!handler) throw `unknown command ${command}`;
      return handler(args);
    }),
    listen: vi.fn(async (event: string, handler: (envelope: { event: string; payload: unknown }) => void) => {
      const set = listeners.get(event) ?? new Set();
      listeners.set(event, set);
      set.add(handler);
      return () => {
        set.delete(handler);
      };
    }),
  };
  vi.stubGlobal('__MORVANTILE_SHELL__', shell);
  return {
    shell,
    calls,
    emit(event: string, payload: unknown = null) {
      for (const handler of listeners.get(event) ?? []) handler({ event, payload });
    },
    listenerCount: (event: string) => listeners.get(event)?.size ?? 0,
  };
}
