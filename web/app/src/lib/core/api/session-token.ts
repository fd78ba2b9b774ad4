/**
 * The session token of the desktop shell: read from the keychain once per page
 * life (concurrent first calls share one shell request), replaced when a
 * sign-in keeps a new one and cleared at sign-out. A failed read counts as no
 * token and is told to the listeners of `onTokenReadFailure` (the request
 * builder logs it): telemetry sends with this token, so this module cannot
 * depend on telemetry itself.
 */
import { errorText } from "./error-text";
import { shellInvoke } from "./shell-connection";

let answer: Promise<string | null> | undefined;
const failureListeners = new Set<(message: string) => void>();

/** Tells `listener` the message of each failed keychain read. */
export function onTokenReadFailure(listener: (message: string) => void): () => void {
  failureListeners.add(listener);
  return () => failureListeners.delete(listener);
}

/** The known session token, or null in a browser and when the shell has none. */
export function sessionToken(): Promise<string | null> {
  const invoke = shellInvoke();
  if (!invoke) return Promise.resolve(null);
  answer ??= invoke("session_token").then(
    (token) => (typeof token === "string" && token !== "" ? token : null),
    (error: unknown) => {
      const message = `Could not read the session from the keychain: ${shellErrorText(error)}`;
      for (const listener of failureListeners) listener(message);
      return null;
    },
  );
  return answer;
}

/** Stores a new token in the keychain and uses it from now on. */
export async function keepSessionToken(token: string): Promise<void> {
  const invoke = shellInvoke();
  if (!invoke) return;
  await invoke("keep_session_token", { token });
  answer = Promise.resolve(token);
}

/** Stops sending the token and asks the shell to delete it. */
export async function forgetSessionToken(): Promise<void> {
  const invoke = shellInvoke();
  if (!invoke) return;
  answer = Promise.resolve(null);
  await invoke("forget_session_token");
}

// A failed shell command rejects with its error text.
function shellErrorText(error: unknown): string {
  return typeof error === "string" ? error : errorText(error);
}
