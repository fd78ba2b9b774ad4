import { isTraceId } from "./trace-context";

export interface FieldError {
  field: string;
  code: string;
  message: string;
}

export interface ApiRequestErrorInit {
  code: string;
  message: string;
  status?: number;
  errors?: FieldError[];
  traceId?: string;
  extensions?: Record<string, unknown>;
}

/** The one error that API operations throw. */
export class ApiRequestError extends Error {
  readonly code: string;
  readonly status: number | undefined;
  readonly errors: readonly FieldError[];
  readonly traceId: string | undefined;
  readonly extensions: Readonly<Record<string, unknown>>;

  constructor(init: ApiRequestErrorInit) {
    super(init.message);
    this.name = "ApiRequestError";
    this.code = init.code;
    this.status = init.status;
    this.errors = init.errors ?? [];
    this.traceId = isTraceId(init.traceId) ? init.traceId : undefined;
    this.extensions = init.extensions ?? {};
  }

  /** The `email` extension when it is a non-empty string. */
  get email(): string | undefined {
    const email = this.extensions.email;
    return typeof email === "string" && email !== "" ? email : undefined;
  }

  /** The `currentVersion` extension when it is a finite number. */
  get currentVersion(): number | undefined {
    const version = this.extensions.currentVersion;
    return typeof version === "number" && Number.isFinite(version) ? version : undefined;
  }

  /** "ref" and the first 8 hex digits of the trace id, for failures on the server's side. */
  get traceReference(): string | undefined {
    if (!this.traceId) return undefined;
    if (this.status !== undefined && this.status < 500) return undefined;
    return `ref ${this.traceId.slice(0, 8)}`;
  }

  errorOn(field: string): FieldError | undefined {
    return this.errors.find((error) => error.field === field);
  }
}

const SESSION_ENDED_MESSAGE = "Your session has ended. Sign in again to continue.";

/** The session is gone: raised for a 401 `unauthorized` answer to a call not marked silent. */
export class SessionEndedError extends ApiRequestError {
  constructor(traceId?: string) {
    super({ code: "unauthorized", message: SESSION_ENDED_MESSAGE, status: 401, traceId });
    this.name = "SessionEndedError";
  }
}

/** Field errors of an error body; entries without a string `field` or `message` are dropped. */
export function fieldErrorsFrom(value: unknown): FieldError[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((entry: unknown) => {
    if (!entry || typeof entry !== "object") return [];
    const { field, code, message } = entry as Record<string, unknown>;
    if (typeof field !== "string" || typeof message !== "string") return [];
    return [{ field, message, code: typeof code === "string" && code !== "" ? code : "invalid" }];
  });
}
