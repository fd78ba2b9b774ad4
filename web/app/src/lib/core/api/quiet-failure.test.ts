import { describe, expect, it, vi } from "vitest";
import { ApiRequestError, SessionEndedError } from "./api-request-error";
import { onQuietFailure } from "./quiet-failure";

describe("onQuietFailure", () => {
  it.each<[string, unknown, boolean]>([
    ["an API failure", new ApiRequestError({ code: "conflict", message: "Taken", status: 409 }), true],
    ["any other failure", new TypeError("boom"), true],
    ["an abort", new DOMException("stopped", "AbortError"), false],
    ["an ended session", new SessionEndedError(), false],
  ])("%s reaches the handler: %s", async (_, failure, handled) => {
    const handler = vi.fn();
    const work = Promise.reject(failure);
    onQuietFailure(work, handler);
    await work.catch(() => undefined);
    await Promise.resolve();
    expect(handler.mock.calls).toEqual(handled ? [[failure]] : []);
  });
});
