import { isAbortError } from "./abort";
import { ApiRequestError } from "./api-request-error";
import { EventStreamParser, type StreamEvent } from "./event-stream-parser";
import type { CallOptions, OperationDescriptor } from "./operation-descriptor";
import { prepareRequest } from "./prepare-request";

export type { StreamEvent } from "./event-stream-parser";

export interface EventStreamOptions extends CallOptions {
  /** Called for each event with data, in order. */
  onEvent: (event: StreamEvent) => void;
  /** How many times to connect in all before giving up; 5 unless given. */
  attempts?: number;
}

const DEFAULT_RETRY_MS = 3000;
const MAX_RETRY_MS = 30000;

/** The wait before reconnecting after failed attempt `attempt` (1 for the first). */
export function reconnectDelay(attempt: number, retryMs: number = DEFAULT_RETRY_MS): number {
  return Math.min(retryMs * 2 ** (attempt - 1), MAX_RETRY_MS);
}

/**
 * Reads an operation's Server-Sent Events answer until its body ends. When the
 * stream fails it reconnects, sending `Last-Event-ID`, after the delay above,
 * until the attempts are used up or the caller aborts.
 */
export async function readEventStream(descriptor: OperationDescriptor, options: EventStreamOptions): Promise<void> {
  const attempts = options.attempts ?? 5;
  // A failing event handler is the caller's fault, not the stream's: it ends the read.
  let handlerFailure: { error: unknown } | undefined;
  const parser = new EventStreamParser((event) => {
    try {
      options.onEvent(event);
    } catch (error) {
      handlerFailure = { error };
      throw error;
    }
  });
  for (let attempt = 1; ; attempt += 1) {
    try {
      await readOnce(descriptor, options, parser);
      return;
    } catch (error) {
      if (handlerFailure) throw handlerFailure.error;
      if (options.signal?.aborted || isAbortError(error) || attempt >= attempts) throw error;
      await wait(reconnectDelay(attempt, parser.retryMs), options.signal);
    }
  }
}

async function readOnce(descriptor: OperationDescriptor, options: EventStreamOptions, parser: EventStreamParser) {
  const headers = { Accept: "text/event-stream", ...options.headers };
  const request = await prepareRequest(descriptor, {
    ...options,
    headers: parser.lastEventId === undefined ? headers : { ...headers, "Last-Event-ID": parser.lastEventId },
  });
  const response = await fetch(request.url, request.init);
  if (!response.ok) {
    throw new ApiRequestError({
      code: response.status === 429 ? "rate_limited" : response.status === 503 ? "unavailable" : "internal",
      message: `SSE failed: ${response.status} ${response.statusText}`.trimEnd(),
      status: response.status,
      traceId: request.traceId,
    });
  }
  if (!response.body) throw new Error("No body in SSE response");
  const reader = response.body.pipeThrough(new TextDecoderStream()).getReader();
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return;
      parser.push(value);
    }
  } finally {
    parser.finish();
  }
}

function wait(ms: number, signal: AbortSignal | undefined): Promise<void> {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(done, ms);
    function done() {
      signal?.removeEventListener("abort", aborted);
      resolve();
    }
    function aborted() {
      clearTimeout(timer);
      reject(signal!.reason);
    }
    signal?.addEventListener("abort", aborted, { once: true });
  });
}
