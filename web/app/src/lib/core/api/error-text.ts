import { ApiRequestError } from "./api-request-error";

export const FALLBACK_ERROR_MESSAGE = "That didn't work. Try again in a moment.";

/** What a page shows for a failed operation: the message, then the trace reference in parentheses. */
export function errorText(error: unknown): string {
  const message = error instanceof Error && error.message ? error.message : FALLBACK_ERROR_MESSAGE;
  const reference = error instanceof ApiRequestError ? error.traceReference : undefined;
  return reference ? `${message} (${reference})` : message;
}
