/**
 * The two functions that carry every exchange with the desktop program. Both
 * load the framework's page interface on first use, so a browser tab, which
 * never calls them, never loads it.
 */
const pageInterface = () => import('./shell-page-interface');

/** Calls a shell command; rejects with the shell's error text when it fails. */
export async function invokeShell(command: string, args?: Record<string, unknown>): Promise<unknown> {
  const shell = await pageInterface();
  return shell.invoke(command, args);
}

/** Calls `handler` with the payload of every `event` the shell sends; resolves to the unsubscription. */
export async function listenToShell<Payload = unknown>(
  event: string,
  handler: (payload: Payload) => void,
): Promise<() => void> {
  const shell = await pageInterface();
  return shell.listen(event, (envelope) => handler(envelope.payload as Payload));
}
