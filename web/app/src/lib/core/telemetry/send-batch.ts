import { sessionToken } from "../api/session-token";
import { apiBaseUrl, inDesktopShell } from "../api/shell-connection";
import type { TelemetryBatch } from "./telemetry-items";

const BEACON_PATH = "/api/beacon";

/**
 * Sends one batch as `text/plain` JSON. In a browser, beacon mode hands it to
 * `navigator.sendBeacon` and falls back to a keepalive fetch when refused; the
 * desktop shell always fetches with its bearer token. Failures are ignored.
 */
export async function sendBatch(batch: TelemetryBatch, beaconMode: boolean): Promise<void> {
  const body = JSON.stringify(batch);
  const headers: Record<string, string> = { "Content-Type": "text/plain" };
  if (inDesktopShell()) {
    const token = await sessionToken();
    if (token) headers.Authorization = `Bearer ${token}`;
    await fetch(`${apiBaseUrl()}${BEACON_PATH}`, { method: "POST", keepalive: true, credentials: "omit", headers, body }).catch(
      () => undefined,
    );
    return;
  }
  if (beaconMode && beaconAccepted(body)) return;
  await fetch(BEACON_PATH, { method: "POST", keepalive: true, credentials: "same-origin", headers, body }).catch(
    () => undefined,
  );
}

function beaconAccepted(body: string): boolean {
  try {
    return typeof navigator.sendBeacon === "function" && navigator.sendBeacon(BEACON_PATH, new Blob([body], { type: "text/plain" }));
  } catch {
    return false;
  }
}
