/**
 * The page's link to the desktop shell, as the API client needs it. The desktop
 * bridge connects its command function here at boot when the page runs inside
 * the shell; in a browser tab nothing is connected and the client works with
 * the session cookie.
 */
import { webOrigin } from "./web-origin";

/** Calls a shell command by name with named arguments; rejects with the shell's error text. */
export type ShellInvoke = (command: string, args?: Record<string, unknown>) => Promise<unknown>;

let invoke: ShellInvoke | null = null;

export function connectShell(shellInvoke: ShellInvoke | null): void {
  invoke = shellInvoke;
}

export function shellInvoke(): ShellInvoke | null {
  return invoke;
}

export function inDesktopShell(): boolean {
  return invoke !== null;
}

/** Empty in a browser (paths resolve against the page's origin), the API origin in the shell. */
export function apiBaseUrl(): string {
  return invoke ? webOrigin : "";
}

export function fetchCredentials(): RequestCredentials {
  return invoke ? "omit" : "same-origin";
}
