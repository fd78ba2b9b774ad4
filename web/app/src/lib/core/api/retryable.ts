import { isAbortError } from "./abort";
import { ApiRequestError, SessionEndedError } from "./api-request-error";

/** Whether trying the same call again may succeed. */
export function isRetryable(error: unknown): boolean {
  if (isAbortError(error) || error instanceof SessionEndedError) return false;
  if (!(error instanceof ApiRequestError)) return true;
  return error.status === undefined || error.status === 429 || error.status >= 500;
}
