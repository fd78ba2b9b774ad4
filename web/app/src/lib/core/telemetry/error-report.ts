import { isAbortError } from "../api/abort";
import { ApiRequestError, SessionEndedError } from "../api/api-request-error";
import { breadcrumbs } from "./breadcrumbs";
import { currentRoute } from "./current-route";
import { queueDiagnostic } from "./telemetry-queue";
import { cutText } from "./text-cut";

/** Queues an error report, unless the failure is an abort or an ended session. */
export function reportError(error: unknown, traceId?: string): void {
  if (isAbortError(error) || error instanceof SessionEndedError) return;
  const message = error instanceof Error ? error.message : String(error);
  const stack = error instanceof Error && error.stack ? cutText(error.stack, 8000) : null;
  queueDiagnostic({
    kind: "error",
    occurredAt: new Date().toISOString(),
    message: cutText(message, 1000),
    stack,
    route: currentRoute(),
    traceId: traceId ?? (error instanceof ApiRequestError ? error.traceId : undefined) ?? null,
    breadcrumbs: breadcrumbs(),
  });
}
