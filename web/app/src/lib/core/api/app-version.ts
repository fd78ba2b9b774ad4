/** The version this web application reports in trace baggage and telemetry batches. */
export const appVersion = "dev";
