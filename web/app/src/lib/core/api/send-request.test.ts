import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { breadcrumbs } from "../telemetry/breadcrumbs";
import { ApiRequestError, SessionEndedError } from "./api-request-error";
import { errorText } from "./error-text";
import type { OperationDescriptor } from "./operation-descriptor";
import { orMissing } from "./or-missing";
import { clearLeaving } from "./page-leave";
import { isRetryable } from "./retryable";
import { sendRequest } from "./send-request";

const getNote: OperationDescriptor = { method: "GET", path: "/api/notes/{noteId}", body: false, stream: false };
const TRACE = "0123456789abcdef0123456789abcdef";

function answer(response: Response | (() => Promise<Response>)) {
  const fetchMock = vi.fn(typeof response === "function" ? response : async () => response);
  vi.stubGlobal("fetch", fetchMock);
  return fetchMock;
}

function problem(status: number, body: unknown, type = "application/problem+json") {
  return new Response(typeof body === "string" ? body : JSON.stringify(body), { status, headers: { "Content-Type": type } });
}

async function failure(promise: Promise<unknown>): Promise<ApiRequestError> {
  const error = await promise.then(
    () => undefined,
    (e: unknown) => e,
  );
  expect(error).toBeInstanceOf(ApiRequestError);
  return error as ApiRequestError;
}

let assign: ReturnType<typeof vi.fn<(url: string | URL) => void>>;
beforeEach(() => {
  clearLeaving();
  assign = vi.fn<(url: string | URL) => void>();
  vi.spyOn(window.location, "assign").mockImplementation(assign);
});
afterEach(() => history.replaceState(null, "", "/"));

describe("reading a successful answer", () => {
  it.each<[string, () => Response, unknown]>([
    ["JSON", () => Response.json({ id: "n1" }), { id: "n1" }],
    ["a +json type", () => new Response('{"a":1}', { headers: { "Content-Type": "application/vnd.x+json; charset=utf-8" } }), { a: 1 }],
    ["204", () => new Response(null, { status: 204 }), {}],
    ["an empty JSON body", () => new Response("", { headers: { "Content-Type": "application/json" } }), {}],
    ["Content-Length 0", () => new Response("", { headers: { "Content-Type": "application/json", "Content-Length": "0" } }), {}],
    ["text", () => new Response("hello", { headers: { "Content-Type": "text/markdown" } }), "hello"],
  ])("%s", async (_, response, expected) => {
    answer(response());
    await expect(sendRequest(getNote, { path: { noteId: "n1" } })).resolves.toEqual(expected);
  });

  it("gives bytes as a blob for binary types", async () => {
    answer(new Response(new Uint8Array([1, 2, 3]), { headers: { "Content-Type": "image/png" } }));
    const value = await sendRequest(getNote);
    expect(value).toBeInstanceOf(Blob);
    expect((value as Blob).size).toBe(3);
  });

  it("fails with internal when a JSON answer cannot be parsed", async () => {
    answer(new Response("{oops", { headers: { "Content-Type": "application/json" } }));
    const error = await failure(sendRequest(getNote));
    expect(error).toMatchObject({ code: "internal", message: "The server's answer couldn't be read. Try again in a moment." });
  });
});

describe("error answers", () => {
  it("a conflict with a sentence and no trace id keeps the request's own trace id", async () => {
    answer(problem(409, { code: "conflict", detail: "A folder named “Work” already exists." }));
    const error = await failure(sendRequest(getNote, { meta: { traceId: TRACE } }));
    expect(error).toMatchObject({ code: "conflict", message: "A folder named “Work” already exists.", status: 409, errors: [], traceId: TRACE });
    expect(error.traceReference).toBeUndefined();
    expect(errorText(error)).toBe("A folder named “Work” already exists.");
  });

  it("a 502 with an HTML body is a server failure shown with its trace reference", async () => {
    answer(problem(502, "<html><body>Bad gateway</body></html>", "text/html"));
    const error = await failure(sendRequest(getNote, { meta: { traceId: TRACE } }));
    expect(error).toMatchObject({ code: "internal", message: "The server couldn't finish this. Try again in a moment.", status: 502 });
    expect(errorText(error)).toBe("The server couldn't finish this. Try again in a moment. (ref 01234567)");
    expect(isRetryable(error)).toBe(true);
  });

  it("a 429 without a body is rate_limited and retryable", async () => {
    answer(new Response(null, { status: 429 }));
    const error = await failure(sendRequest(getNote));
    expect(error.code).toBe("rate_limited");
    expect(isRetryable(error)).toBe(true);
  });

  it.each([
    [503, {}, "unavailable", "The server couldn't finish this. Try again in a moment."],
    [400, { code: "invalid" }, "invalid", "The server refused this request."],
    [404, { code: "not_found", title: "Not Found" }, "not_found", "Not Found"],
    [500, { code: "internal", detail: "" , title: "Oops" }, "internal", "Oops"],
    [418, [1, 2], "internal", "The server couldn't finish this. Try again in a moment."],
  ])("status %i with %j", async (status, body, code, message) => {
    answer(problem(status, body));
    await expect(failure(sendRequest(getNote))).resolves.toMatchObject({ code, message, status });
  });

  it("reads field errors, the body's trace id and the extensions", async () => {
    const traceId = "fedcba9876543210fedcba9876543210";
    answer(
      problem(409, {
        type: "about:blank",
        title: "Conflict",
        status: 409,
        code: "version_conflict",
        traceId,
        currentVersion: 7,
        email: "a@example.com",
        errors: [
          { field: "title", message: "Too long" },
          { field: "title", code: "taken", message: "Second" },
          { field: 3, message: "dropped" },
          { field: "body" },
        ],
      }),
    );
    const error = await failure(sendRequest(getNote, { meta: { traceId: TRACE } }));
    expect(error.traceId).toBe(traceId);
    expect(error.errors).toEqual([
      { field: "title", code: "invalid", message: "Too long" },
      { field: "title", code: "taken", message: "Second" },
    ]);
    expect(error.errorOn("title")?.message).toBe("Too long");
    expect(error.errorOn("body")).toBeUndefined();
    expect(error.extensions).toEqual({ currentVersion: 7, email: "a@example.com" });
    expect([error.currentVersion, error.email]).toEqual([7, "a@example.com"]);
  });

  it.each([
    [{ currentVersion: "7", email: "" }, undefined, undefined],
    [{ currentVersion: Number.NaN }, undefined, undefined],
  ])("accessors ignore extensions of the wrong kind: %j", (extensions, version, email) => {
    const error = new ApiRequestError({ code: "x", message: "m", extensions });
    expect([error.currentVersion, error.email]).toEqual([version, email]);
  });

  it("or-missing turns not_found into an absent value and passes other failures", async () => {
    answer(problem(404, { code: "not_found" }));
    await expect(orMissing(sendRequest(getNote))).resolves.toBeUndefined();
    answer(problem(409, { code: "conflict" }));
    await expect(orMissing(sendRequest(getNote))).rejects.toMatchObject({ code: "conflict" });
  });

  it("records an api breadcrumb with the URL template, never the ids", async () => {
    answer(problem(409, { code: "conflict" }));
    await failure(sendRequest(getNote, { path: { noteId: "secret-id" } }));
    expect(breadcrumbs().at(-1)).toMatchObject({ type: "api", method: "GET", route: "/api/notes/{noteId}", status: 409, code: "conflict" });
  });
});

describe("requests without an answer", () => {
  it("a network failure is internal 'Could not reach the server.' without status, retryable", async () => {
    answer(async () => {
      throw new TypeError("Failed to fetch");
    });
    const error = await failure(sendRequest(getNote, { meta: { traceId: TRACE } }));
    expect(error).toMatchObject({ code: "internal", message: "Could not reach the server.", status: undefined, traceId: TRACE });
    expect(errorText(error)).toBe("Could not reach the server. (ref 01234567)");
    expect(isRetryable(error)).toBe(true);
  });

  it("an abort stays an abort", async () => {
    const controller = new AbortController();
    answer(async () => {
      controller.abort();
      throw new DOMException("The operation was aborted.", "AbortError");
    });
    const error = await sendRequest(getNote, { signal: controller.signal }).catch((e: unknown) => e);
    expect(error).not.toBeInstanceOf(ApiRequestError);
    expect((error as Error).name).toBe("AbortError");
    expect(isRetryable(error)).toBe(false);
  });
});

describe("an ended session", () => {
  const unauthorized = () => problem(401, { code: "unauthorized", detail: "Sign in" });

  it("leaves for /login with the whole address as next and fails with SessionEndedError", async () => {
    history.replaceState(null, "", "/notes/abc?x=1#h");
    answer(unauthorized());
    const error = await failure(sendRequest(getNote, { meta: { traceId: TRACE } }));
    expect(error).toBeInstanceOf(SessionEndedError);
    expect(error).toMatchObject({
      name: "SessionEndedError",
      code: "unauthorized",
      status: 401,
      message: "Your session has ended. Sign in again to continue.",
      traceId: TRACE,
    });
    expect(isRetryable(error)).toBe(false);
    expect(assign).toHaveBeenCalledExactlyOnceWith("/login?next=%2Fnotes%2Fabc%3Fx%3D1%23h");
  });

  it("a silent call only fails, with code unauthorized", async () => {
    history.replaceState(null, "", "/notes/abc");
    answer(unauthorized());
    const error = await failure(sendRequest(getNote, { meta: { silent: true } }));
    expect(error).not.toBeInstanceOf(SessionEndedError);
    expect(error.code).toBe("unauthorized");
    expect(assign).not.toHaveBeenCalled();
  });

  it("a 401 with another code is an ordinary failure", async () => {
    answer(problem(401, { code: "invalid_token" }));
    const error = await failure(sendRequest(getNote));
    expect(error).not.toBeInstanceOf(SessionEndedError);
    expect(assign).not.toHaveBeenCalled();
  });
});

describe("when the request leaves", () => {
  it("in a browser, fetch is called before sendRequest first returns, so a read started before rendering goes out first", () => {
    const fetchMock = answer(Response.json({}));
    void sendRequest(getNote, { path: { noteId: "n1" } });
    expect(fetchMock).toHaveBeenCalledOnce();
  });
});
