import { isAbortError } from "./abort";
import { SessionEndedError } from "./api-request-error";

/** Calls `handler` for a failure of `work`, except an abort or an ended session. */
export function onQuietFailure(work: Promise<unknown>, handler: (error: unknown) => void): void {
  work.catch((error: unknown) => {
    if (!isAbortError(error) && !(error instanceof SessionEndedError)) handler(error);
  });
}
