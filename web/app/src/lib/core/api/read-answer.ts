import { ApiRequestError, fieldErrorsFrom } from "./api-request-error";
import { isTraceId } from "./trace-context";

export const UNREADABLE_ANSWER = "The server's answer couldn't be read. Try again in a moment.";
const SERVER_FAILED = "The server couldn't finish this. Try again in a moment.";
const REFUSED = "The server refused this request.";
const PROBLEM_MEMBERS = new Set(["type", "title", "status", "detail", "code", "errors", "traceId"]);

function mediaType(response: Response): string | null {
  const header = response.headers.get("Content-Type");
  return header === null ? null : header.split(";")[0]!.trim().toLowerCase();
}

function isJsonType(type: string): boolean {
  return type === "application/json" || type.endsWith("+json");
}

/**
 * The value of a 2xx answer, chosen by its `Content-Type`. A 204, an empty
 * JSON body or an empty body without a type is an empty object.
 */
export async function readSuccess(response: Response): Promise<unknown> {
  const type = mediaType(response);
  const empty = response.status === 204 || response.headers.get("Content-Length") === "0";
  if (response.status === 204 || (empty && (type === null || isJsonType(type)))) return {};
  if (type === null) return response.body ?? {};
  if (isJsonType(type)) {
    const text = await response.text();
    return text.trim() === "" ? {} : JSON.parse(text);
  }
  if (type === "multipart/form-data") return response.formData();
  if (type.startsWith("text/")) return response.text();
  return response.blob();
}

/** The error for a non-2xx answer, from its problem-details body when it has one. */
export async function errorFromAnswer(response: Response, requestTraceId: string): Promise<ApiRequestError> {
  const body = problemBody(await response.text().catch(() => ""));
  const status = response.status;
  const code = nonEmpty(body.code) ?? (status === 429 ? "rate_limited" : status === 503 ? "unavailable" : "internal");
  const message =
    nonEmpty(body.detail) ?? nonEmpty(body.title) ?? (nonEmpty(body.code) === undefined || status >= 500 ? SERVER_FAILED : REFUSED);
  const extensions = Object.fromEntries(Object.entries(body).filter(([name]) => !PROBLEM_MEMBERS.has(name)));
  return new ApiRequestError({
    code,
    message,
    status,
    errors: fieldErrorsFrom(body.errors),
    traceId: isTraceId(body.traceId) ? body.traceId : requestTraceId,
    extensions,
  });
}

function problemBody(text: string): Record<string, unknown> {
  try {
    const parsed: unknown = JSON.parse(text);
    return parsed && typeof parsed === "object" && !Array.isArray(parsed) ? (parsed as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

function nonEmpty(value: unknown): string | undefined {
  return typeof value === "string" && value !== "" ? value : undefined;
}
