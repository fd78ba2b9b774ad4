import { beforeEach, describe, expect, it, vi } from "vitest";

beforeEach(() => vi.resetModules());

describe("breadcrumbs", () => {
  it("keeps the last 20, oldest dropped first", async () => {
    const { addBreadcrumb, breadcrumbs } = await import("./breadcrumbs");
    for (let i = 0; i < 23; i += 1) addBreadcrumb({ type: "route", at: "t", route: `/r${i}` });
    const routes = breadcrumbs().map((crumb) => (crumb as { route: string }).route);
    expect(routes).toHaveLength(20);
    expect([routes[0], routes[19]]).toEqual(["/r3", "/r22"]);
  });

  it.each([
    ['<div data-track="save-note"><button id="t"><span id="hit">Save</span></button></div>', "hit", "button", "save-note"],
    ['<div role="menuitem" id="hit">Move</div>', "hit", "menuitem", null],
    ['<section data-track="outer"><p id="hit">text</p></section>', "hit", "p", "outer"],
    ['<a href="/x" data-track="link" id="hit">x</a>', "hit", "a", "link"],
  ])("a click inside %s", async (html, id, role, name) => {
    const { clickBreadcrumb } = await import("./breadcrumbs");
    document.body.innerHTML = html;
    expect(clickBreadcrumb(document.getElementById(id), "t")).toEqual({ type: "click", at: "t", role, name });
  });
});
