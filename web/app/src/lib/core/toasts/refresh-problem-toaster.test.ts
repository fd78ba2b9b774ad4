import { beforeEach, describe, expect, it, vi } from "vitest";

beforeEach(() => vi.resetModules());

describe("refreshProblemText", () => {
  it.each([
    [{ message: "Could not reach the server." }, "Could not refresh: Could not reach the server. Showing what was loaded before."],
    [
      { message: "The server couldn't finish this. Try again in a moment.", status: 503, traceId: "0123456789abcdef0123456789abcdef" },
      "Could not refresh: The server couldn't finish this. Try again in a moment. (ref 01234567). Showing what was loaded before.",
    ],
  ])("%j", async (init, text) => {
    const { ApiRequestError } = await import("../api/api-request-error");
    const { refreshProblemText } = await import("./refresh-problem-toaster");
    expect(refreshProblemText(new ApiRequestError({ code: "unavailable", ...init }))).toBe(text);
  });
});

describe("the refresh-problem toaster", () => {
  it("shows one toast for two problems and its Retry re-runs both keys, once", async () => {
    const { reportRefreshProblem } = await import("../data/refresh-problems");
    const { startRefreshProblemToaster } = await import("./refresh-problem-toaster");
    const { toastRegion } = await import("./toast-store");
    const stop = startRefreshProblemToaster();
    const retried: string[] = [];
    const problem = (key: string) => ({ key, error: new Error(`${key} failed`), retry: async () => void retried.push(key) });
    reportRefreshProblem(problem("chats:recent[]"));
    reportRefreshProblem(problem("notes:tree[]"));
    const region = toastRegion("refresh-problems");
    expect([region.current()?.message.text, region.waiting()]).toEqual([
      "Could not refresh: notes:tree[] failed. Showing what was loaded before.",
      0,
    ]);
    region.press(region.current()!, "retry");
    expect(retried).toEqual(["chats:recent[]", "notes:tree[]"]);

    reportRefreshProblem(problem("goals:list[]"));
    region.press(region.current()!, "retry");
    expect(retried).toEqual(["chats:recent[]", "notes:tree[]", "goals:list[]"]);
    stop();
    expect(region.current()).toBeUndefined();
  });
});
