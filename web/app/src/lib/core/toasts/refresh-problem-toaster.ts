import { errorText } from "../api/error-text";
import { onRefreshProblem } from "../data/refresh-problems";
import { type Toast, toastRegion } from "./toast-store";

/** "Could not refresh: {error text}. Showing what was loaded before." without a doubled full stop. */
export function refreshProblemText(error: unknown): string {
  const text = errorText(error);
  return `Could not refresh: ${text}${text.endsWith(".") ? "" : "."} Showing what was loaded before.`;
}

/**
 * The app layout's refresh-problem toaster: each problem replaces the toast
 * shown before; its "Retry" re-runs every key that failed since Retry last ran.
 * Returns the function that stops it.
 */
export function startRefreshProblemToaster(): () => void {
  const region = toastRegion("refresh-problems");
  const failed = new Map<string, () => Promise<void>>();
  let shown: Toast | undefined;
  const stop = onRefreshProblem(({ key, error, retry }) => {
    failed.set(key, retry);
    if (shown) region.dismiss(shown);
    shown = region.show({
      text: refreshProblemText(error),
      retry: () => {
        const retries = [...failed.values()];
        failed.clear();
        for (const run of retries) void run();
      },
    });
  });
  return () => {
    stop();
    if (shown) region.dismiss(shown);
  };
}
