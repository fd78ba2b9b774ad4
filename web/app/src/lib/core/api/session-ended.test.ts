import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { clearLeaving } from "./page-leave";
import { endSession, onSessionEnded, signInAddressFor } from "./session-ended";

describe("signInAddressFor", () => {
  it.each([
    ["/notes/abc?x=1#h", "/login?next=%2Fnotes%2Fabc%3Fx%3D1%23h"],
    ["/", "/login"],
    ["/login", "/login"],
    ["/login?next=%2Fgoals", "/login?next=%2Fgoals"],
    ["/login#email=a", "/login#email=a"],
    ["/login/", "/login"],
    ["/login/extra", "/login"],
    ["/loginx", "/login?next=%2Floginx"],
    ["/?tab=1", "/login?next=%2F%3Ftab%3D1"],
  ])("%s leaves for %s", (address, target) => {
    expect(signInAddressFor(address)).toBe(target);
  });
});

describe("endSession", () => {
  let assign: ReturnType<typeof vi.fn<(url: string | URL) => void>>;
  beforeEach(() => {
    clearLeaving();
    assign = vi.fn<(url: string | URL) => void>();
    vi.spyOn(window.location, "assign").mockImplementation(assign);
    history.replaceState(null, "", "/goals/g1");
  });
  afterEach(() => history.replaceState(null, "", "/"));

  it("runs the callbacks before leaving, once, even when one throws", () => {
    const order: string[] = [];
    const offFailing = onSessionEnded(() => {
      order.push("failing");
      throw new Error("boom");
    });
    const offCaches = onSessionEnded(() => order.push(`caches, assigned ${assign.mock.calls.length}`));
    void endSession();
    void endSession();
    offFailing();
    offCaches();
    expect(order).toEqual(["failing", "caches, assigned 0"]);
    expect(assign).toHaveBeenCalledExactlyOnceWith("/login?next=%2Fgoals%2Fg1");
  });

  it("never settles, so nothing after it runs", async () => {
    const settled = vi.fn();
    void endSession().then(settled, settled);
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(settled).not.toHaveBeenCalled();
  });

  it("leaves again after a back-forward restore cleared the leaving state", () => {
    void endSession();
    clearLeaving();
    void endSession();
    expect(assign).toHaveBeenCalledTimes(2);
  });
});
