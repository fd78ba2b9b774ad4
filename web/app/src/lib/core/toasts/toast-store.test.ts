import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

// Regions live for the page's life: each case loads the store afresh.
beforeEach(() => {
  vi.resetModules();
  vi.useFakeTimers();
});
afterEach(() => vi.useRealTimers());

async function store() {
  const module = await import("./toast-store");
  const announced: string[] = [];
  module.setToastAnnouncer((text) => announced.push(text));
  return { ...module, announced };
}

const texts = (region: { current(): { message: { text: string } } | undefined }) => region.current()?.message.text;

describe("toast regions", () => {
  it("show the oldest toast, queue the others, and announce each once as it comes to the front", async () => {
    const { toastRegion, announced } = await store();
    const region = toastRegion("refresh-problems");
    expect([region.label, region.duration]).toEqual(["Refresh problems", 10_000]);
    region.show({ text: "first" });
    region.show({ text: "second" });
    expect([texts(region), region.waiting(), announced]).toEqual(["first", 1, ["first"]]);
    vi.advanceTimersByTime(9_999);
    expect(texts(region)).toBe("first");
    vi.advanceTimersByTime(1);
    expect([texts(region), announced]).toEqual(["second", ["first", "second"]]);
    vi.advanceTimersByTime(10_000);
    expect([region.current(), announced]).toEqual([undefined, ["first", "second"]]);
  });

  it.each(["pointer", "focus"] as const)("pause while the %s is inside and resume with the time that was left", async (reason) => {
    const { toastRegion } = await store();
    const region = toastRegion("undo-toast");
    region.show({ text: "t" });
    vi.advanceTimersByTime(4_000);
    region.pause(reason, true);
    vi.advanceTimersByTime(60_000);
    expect(texts(region)).toBe("t");
    region.pause(reason, false);
    vi.advanceTimersByTime(5_999);
    expect(texts(region)).toBe("t");
    vi.advanceTimersByTime(1);
    expect(region.current()).toBeUndefined();
  });

  it("pause every region while the document is hidden, and stay paused while the pointer is still inside", async () => {
    const { toastRegion } = await store();
    const region = toastRegion("undo-toast");
    const visibility = vi.spyOn(document, "visibilityState", "get");
    region.show({ text: "t" });
    vi.advanceTimersByTime(3_000);
    visibility.mockReturnValue("hidden");
    document.dispatchEvent(new Event("visibilitychange"));
    region.pause("pointer", true);
    vi.advanceTimersByTime(60_000);
    visibility.mockReturnValue("visible");
    document.dispatchEvent(new Event("visibilitychange"));
    vi.advanceTimersByTime(60_000);
    expect(texts(region)).toBe("t");
    region.pause("pointer", false);
    vi.advanceTimersByTime(7_000);
    expect(region.current()).toBeUndefined();
  });

  it("keep app notices until dismissed", async () => {
    const { toastRegion } = await store();
    const notices = toastRegion("app-notice");
    const notice = notices.show({ text: "A new version is ready.", action: { label: "Update", run: () => undefined } });
    vi.advanceTimersByTime(3_600_000);
    expect(texts(notices)).toBe("A new version is ready.");
    notices.dismiss(notice);
    expect(notices.current()).toBeUndefined();
  });

  it("dismiss a toast before running the pressed button's action", async () => {
    const { toastRegion } = await store();
    const region = toastRegion("refresh-problems");
    const seen: unknown[] = [];
    const run = () => seen.push(region.current());
    const toast = region.show({ text: "t", retry: run, action: { label: "Open", run } });
    region.press(toast, "retry");
    const second = region.show({ text: "u", action: { label: "Open", run } });
    region.press(second, "action");
    expect(seen).toEqual([undefined, undefined]);
  });
});

describe("showUndo", () => {
  it("replaces the previous undo toast so only the newest can be undone", async () => {
    const { toastRegion, announced } = await store();
    const { showUndo } = await import("./show-undo");
    const undone: string[] = [];
    showUndo({ text: 'Moved "A" to the trash.', undo: () => undone.push("A") });
    const second = showUndo({ text: 'Moved "B" to the trash.', undo: () => undone.push("B") });
    const region = toastRegion("undo-toast");
    expect([texts(region), region.waiting()]).toEqual(['Moved "B" to the trash.', 0]);
    region.press(second, "undo");
    expect([undone, region.current(), announced]).toEqual([["B"], undefined, ['Moved "A" to the trash.', 'Moved "B" to the trash.']]);
  });
});
