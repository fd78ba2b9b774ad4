import { describe, expect, it, vi } from "vitest";
import { api } from "./client";

describe("the generated client", () => {
  it("sends each operation by its descriptor and resolves to the parsed answer", async () => {
    const fetchMock = vi.fn(async (_url: string, _init: RequestInit) => Response.json({ id: "a1", email: "a@example.com" }));
    vi.stubGlobal("fetch", fetchMock);
    await expect(api.getMe()).resolves.toMatchObject({ id: "a1" });
    const [url, init] = fetchMock.mock.calls[0]!;
    expect([url, init.method]).toEqual(["/api/iam/me", "GET"]);
  });
});
