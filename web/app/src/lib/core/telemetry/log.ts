import { currentRoute } from "./current-route";
import type { LogLine } from "./telemetry-items";
import { queueDiagnostic } from "./telemetry-queue";
import { cutText } from "./text-cut";

function write(level: LogLine["level"], message: string): void {
  queueDiagnostic({
    kind: "log",
    occurredAt: new Date().toISOString(),
    level,
    message: cutText(message, 1000),
    route: currentRoute(),
    traceId: null,
  });
}

/** The client log: lines go to telemetry, not to the console. */
export const log = {
  info: (message: string) => write("info", message),
  warn: (message: string) => write("warn", message),
  error: (message: string) => write("error", message),
};
