import { beforeEach, describe, expect, it, vi } from "vitest";

// The token answer lives for the page's life: each case starts a fresh page.
beforeEach(() => vi.resetModules());

async function freshPage(invoke: (command: string, args?: Record<string, unknown>) => Promise<unknown>) {
  const shell = await import("./shell-connection");
  shell.connectShell(invoke);
  const token = await import("./session-token");
  // The request builder is what logs a failed read.
  await import("./prepare-request");
  const queue = await import("../telemetry/telemetry-queue");
  return { ...token, queue };
}

describe("session token", () => {
  it("asks the shell once, shared by concurrent first calls", async () => {
    const invoke = vi.fn(async () => "tok");
    const { sessionToken } = await freshPage(invoke);
    await expect(Promise.all([sessionToken(), sessionToken(), sessionToken()])).resolves.toEqual(["tok", "tok", "tok"]);
    await sessionToken();
    expect(invoke).toHaveBeenCalledExactlyOnceWith("session_token");
  });

  it("counts a keychain failure as no token and logs the warning", async () => {
    vi.useFakeTimers();
    const fetchMock = vi.fn(async () => new Response(null, { status: 204 }));
    vi.stubGlobal("fetch", fetchMock);
    const { sessionToken, queue } = await freshPage(async (command) => {
      if (command === "session_token") throw "keychain: locked";
      return null;
    });
    await expect(sessionToken()).resolves.toBeNull();
    queue.flushTelemetry(false);
    await vi.runAllTimersAsync();
    vi.useRealTimers();
    const sent = JSON.parse((fetchMock.mock.calls[0] as unknown as [string, RequestInit])[1].body as string);
    expect(sent.telemetry).toMatchObject([{ kind: "log", level: "warn", message: "Could not read the session from the keychain: keychain: locked", traceId: null }]);
  });

  it("uses a kept token from then on and none after forgetting it", async () => {
    const invoke = vi.fn(async (command: string) => (command === "session_token" ? "old" : null));
    const { sessionToken, keepSessionToken, forgetSessionToken } = await freshPage(invoke);
    expect(await sessionToken()).toBe("old");
    await keepSessionToken("new");
    expect(invoke).toHaveBeenLastCalledWith("keep_session_token", { token: "new" });
    expect(await sessionToken()).toBe("new");
    await forgetSessionToken();
    expect(invoke).toHaveBeenLastCalledWith("forget_session_token");
    expect(await sessionToken()).toBeNull();
  });

  it("in a browser tab never calls the shell", async () => {
    const shell = await import("./shell-connection");
    shell.connectShell(null);
    const { sessionToken } = await import("./session-token");
    await expect(sessionToken()).resolves.toBeNull();
  });
});
