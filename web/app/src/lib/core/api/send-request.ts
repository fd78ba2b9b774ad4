import { addBreadcrumb } from "../telemetry/breadcrumbs";
import { reportError } from "../telemetry/error-report";
import { isAbortError } from "./abort";
import { ApiRequestError, SessionEndedError } from "./api-request-error";
import type { CallOptions, OperationDescriptor } from "./operation-descriptor";
import { prepareRequest } from "./prepare-request";
import { errorFromAnswer, readSuccess, UNREADABLE_ANSWER } from "./read-answer";
import { endSession } from "./session-ended";

const UNREACHABLE = "Could not reach the server.";

/** Performs one API operation and resolves to the answer's parsed body; failures throw. */
export async function sendRequest(descriptor: OperationDescriptor, options: CallOptions = {}): Promise<unknown> {
  // Awaited only when it must wait (for the desktop session token): otherwise
  // fetch is called before this function first returns.
  const prepared = prepareRequest(descriptor, options);
  const request = prepared instanceof Promise ? await prepared : prepared;
  const aborted = (error: unknown) => options.signal?.aborted === true || isAbortError(error);
  let response: Response;
  try {
    response = await fetch(request.url, request.init);
  } catch (error) {
    if (aborted(error) || !(error instanceof TypeError)) throw error;
    const failure = new ApiRequestError({ code: "internal", message: UNREACHABLE, traceId: request.traceId });
    reportError(failure, request.traceId);
    throw failure;
  }
  const crumb = (code: string | null) =>
    addBreadcrumb({
      type: "api",
      at: new Date().toISOString(),
      method: descriptor.method,
      route: descriptor.path,
      status: response.status,
      code,
    });

  if (response.ok) {
    try {
      const value = await readSuccess(response);
      crumb(null);
      return value;
    } catch (error) {
      if (aborted(error)) throw error;
      const failure = new ApiRequestError({
        code: "internal",
        message: UNREADABLE_ANSWER,
        status: response.status,
        traceId: request.traceId,
      });
      crumb(failure.code);
      reportError(failure, request.traceId);
      throw failure;
    }
  }

  const failure = await errorFromAnswer(response, request.traceId);
  crumb(failure.code);
  if (!options.meta?.silent && failure.status === 401 && failure.code === "unauthorized") {
    void endSession();
    throw new SessionEndedError(failure.traceId);
  }
  throw failure;
}
