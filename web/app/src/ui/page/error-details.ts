import { ApiRequestError } from '../../lib/core/api/api-request-error';
import { reportError } from '../../lib/core/telemetry/error-report';

/** The 8-hex-digit trace reference of a server-side failure, without "ref ", or null. */
export function traceReference(error: unknown): string | null {
  return error instanceof ApiRequestError ? error.traceReference?.replace(/^ref /, '') ?? null : null;
}

export function errorMessageOf(error: unknown): string {
  if (error instanceof Error) return error.message.trim();
  if (typeof error === 'string') return error.trim();
  return '';
}

/** Sends an error that escaped to telemetry; API errors are recorded by the client already. */
export function reportPageError(error: unknown): void {
  if (!(error instanceof ApiRequestError)) reportError(error);
}
