import { currentRoute } from "../telemetry/current-route";
import { log } from "../telemetry/log";
import { appVersion } from "./app-version";
import { jsonBody } from "./json-body";
import type { CallOptions, OperationDescriptor } from "./operation-descriptor";
import { serialiseQuery } from "./query-string";
import { mergeHeaders } from "./request-headers";
import { onTokenReadFailure, sessionToken } from "./session-token";
import { apiBaseUrl, fetchCredentials, inDesktopShell } from "./shell-connection";
import { baggage, chooseTraceId, traceIdOf, traceparent } from "./trace-context";

// Requests go without a token when the keychain cannot be read; the reason goes to the log.
onTokenReadFailure((message) => log.warn(message));

export interface PreparedRequest {
  url: string;
  init: RequestInit;
  /** The trace id this request carries in its `traceparent`. */
  traceId: string;
}

/** Fills a URL template's placeholders; one without a value stays as written. */
export function fillPath(template: string, values: CallOptions["path"]): string {
  return template.replace(/\{([^}]+)\}/g, (placeholder, name: string) => {
    const value = values?.[name];
    return value === null || value === undefined ? placeholder : encodeURIComponent(String(value));
  });
}

/**
 * Builds the fetch call for one operation: address, headers, body and
 * credentials. Only the desktop program's session token makes it wait; in a
 * browser the answer comes at once, so the request can leave in the same task.
 */
export function prepareRequest(descriptor: OperationDescriptor, options: CallOptions): PreparedRequest | Promise<PreparedRequest> {
  if (inDesktopShell()) return sessionToken().then((token) => buildRequest(descriptor, options, token));
  return buildRequest(descriptor, options, null);
}

function buildRequest(descriptor: OperationDescriptor, options: CallOptions, token: string | null): PreparedRequest {
  const headers = mergeHeaders(options.headers);
  const sendsBody = descriptor.body && options.body !== undefined;
  if (!sendsBody) headers.delete("Content-Type");
  if (token) headers.set("Authorization", `Bearer ${token}`);
  let traceId = traceIdOf(headers.get("traceparent"));
  if (!headers.has("traceparent") || traceId === undefined) {
    traceId = chooseTraceId(options.meta?.traceId);
    headers.set("traceparent", traceparent(traceId));
  }
  headers.set("baggage", baggage(appVersion, inDesktopShell() ? "desktop" : "web", currentRoute()));
  return {
    url: apiBaseUrl() + fillPath(descriptor.path, options.path) + serialiseQuery(options.query),
    init: {
      method: descriptor.method,
      headers,
      body: sendsBody ? jsonBody(options.body) : undefined,
      credentials: fetchCredentials(),
      cache: "no-store",
      redirect: "follow",
      signal: options.signal,
    },
    traceId,
  };
}
