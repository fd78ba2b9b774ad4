/**
 * Whether the page runs inside the desktop program: its webview defines the
 * bridge marker on the global object before any page script runs. Read once,
 * when the first script loads; nothing else (user agent, address) is tested.
 */
export const IN_DESKTOP_SHELL = '__MORVANTILE_SHELL__' in globalThis;
