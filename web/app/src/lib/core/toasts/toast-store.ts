/**
 * The toast queue behind every toast region. The toasts component renders a
 * region from this store; the logic of queueing, timing and announcing lives
 * here.
 *
 * API for the component:
 * - `toastRegion(name)`: the region named `undo-toast` (label "Undo", 10 s),
 *   `refresh-problems` ("Refresh problems", 10 s) or `app-notice`
 *   ("App updates", no time-out); `name`, `label` and `duration` (ms or null).
 * - `region.current()`: the toast to show (the oldest waiting), reactive;
 *   `region.waiting()`: how many wait behind it.
 * - `region.show(message, { replace })`: queues a toast (replace: dismiss all
 *   others first) and returns it; `region.dismiss(toast)` removes it (the
 *   "Dismiss" button, Escape).
 * - `region.press(toast, "undo" | "retry" | "action")`: the toast's button;
 *   dismisses the toast, then runs the action.
 * - `region.pause(reason, paused)`: the count-down stops while the pointer
 *   is over the region ("pointer") or focus is inside it ("focus"), and
 *   resumes with the time that was left; a hidden document pauses every region.
 * - `setToastAnnouncer(announce)`: how each toast's text is announced, once,
 *   when it comes to the front (the app's polite live region).
 */
import { createSignal } from "solid-js";

export interface ToastMessage {
  text: string;
  undo?: () => unknown;
  retry?: () => unknown;
  action?: { label: string; run: () => unknown };
  link?: { text: string; href: string };
}

export interface Toast {
  readonly id: number;
  readonly message: ToastMessage;
}

export type ToastButton = "undo" | "retry" | "action";
type PauseReason = "pointer" | "focus" | "hidden";

export interface ToastRegion {
  readonly name: string;
  readonly label: string;
  readonly duration: number | null;
  current(): Toast | undefined;
  waiting(): number;
  show(message: ToastMessage, options?: { replace?: boolean }): Toast;
  dismiss(toast: Toast): void;
  press(toast: Toast, button: ToastButton): unknown;
  pause(reason: "pointer" | "focus", paused: boolean): void;
}

let announce: (text: string) => void = () => undefined;
let nextId = 1;
const regions = new Map<string, ToastRegion & { setHidden(hidden: boolean): void }>();

export function setToastAnnouncer(announcer: (text: string) => void): void {
  announce = announcer;
}

function createRegion(name: string, label: string, duration: number | null) {
  const [queue, setQueue] = createSignal<Toast[]>([]);
  const reasons = new Set<PauseReason>();
  let front: Toast | undefined;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let remaining = 0;
  let startedAt = 0;

  const stopClock = () => {
    if (timer === undefined) return;
    clearTimeout(timer);
    timer = undefined;
    remaining -= Date.now() - startedAt;
  };
  const runClock = () => {
    if (duration === null || !front || timer !== undefined || reasons.size > 0) return;
    const toast = front;
    startedAt = Date.now();
    timer = setTimeout(() => {
      timer = undefined;
      region.dismiss(toast);
    }, Math.max(0, remaining));
  };
  // A new toast at the front is announced once and gets the full time.
  const frontChanged = () => {
    const head = queue()[0];
    if (head === front) return;
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
    front = head;
    if (!head) return;
    remaining = duration ?? 0;
    announce(head.message.text);
    runClock();
  };
  const setPaused = (reason: PauseReason, paused: boolean) => {
    if (paused) {
      reasons.add(reason);
      stopClock();
    } else {
      reasons.delete(reason);
      runClock();
    }
  };

  const region = {
    name,
    label,
    duration,
    current: () => queue()[0],
    waiting: () => Math.max(0, queue().length - 1),
    show(message: ToastMessage, options: { replace?: boolean } = {}) {
      const toast: Toast = { id: nextId++, message };
      setQueue((toasts) => [...(options.replace ? [] : toasts), toast]);
      frontChanged();
      return toast;
    },
    dismiss(toast: Toast) {
      setQueue((toasts) => toasts.filter((t) => t !== toast));
      frontChanged();
    },
    press(toast: Toast, button: ToastButton) {
      region.dismiss(toast);
      const run = button === "action" ? toast.message.action?.run : toast.message[button];
      return run?.();
    },
    pause: (reason: "pointer" | "focus", paused: boolean) => setPaused(reason, paused),
    setHidden: (hidden: boolean) => setPaused("hidden", hidden),
  };
  return region;
}

const KNOWN: Record<string, [label: string, duration: number | null]> = {
  "undo-toast": ["Undo", 10_000],
  "refresh-problems": ["Refresh problems", 10_000],
  "app-notice": ["App updates", null],
};

let watchingVisibility = false;

/** The toast region of that name. */
export function toastRegion(name: keyof typeof KNOWN | (string & {})): ToastRegion {
  let region = regions.get(name);
  if (!region) {
    const [label, duration] = KNOWN[name] ?? [name, 10_000];
    region = createRegion(name, label, duration);
    regions.set(name, region);
    region.setHidden(typeof document !== "undefined" && document.visibilityState === "hidden");
  }
  if (!watchingVisibility && typeof document !== "undefined") {
    watchingVisibility = true;
    document.addEventListener("visibilitychange", () => {
      for (const each of regions.values()) each.setHidden(document.visibilityState === "hidden");
    });
  }
  return region;
}
