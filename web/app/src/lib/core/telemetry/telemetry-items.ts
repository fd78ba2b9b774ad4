import type { Breadcrumb } from "./breadcrumbs";

export interface ProductEvent {
  name: string;
  props: Record<string, unknown>;
  occurredAt: string;
  route: string | null;
  traceId: string | null;
}

export interface ErrorReport {
  kind: "error";
  occurredAt: string;
  message: string;
  stack: string | null;
  route: string | null;
  traceId: string | null;
  breadcrumbs: Breadcrumb[];
}

export interface LogLine {
  kind: "log";
  occurredAt: string;
  level: "info" | "warn" | "error";
  message: string;
  route: string | null;
  traceId: null;
}

export type Diagnostic = ErrorReport | LogLine;

/** The body of one POST to /api/beacon. */
export interface TelemetryBatch {
  version: string;
  sentAt: string;
  events: ProductEvent[];
  telemetry: Diagnostic[];
}
