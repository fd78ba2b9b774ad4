/** How to call one API operation; the generated operation table holds one per operationId. */
export interface OperationDescriptor {
  readonly method: "GET" | "PUT" | "POST" | "DELETE" | "PATCH" | "OPTIONS" | "HEAD" | "TRACE";
  /** URL template with `{name}` placeholders, for example `/api/notes/{noteId}`. */
  readonly path: string;
  /** Whether the operation sends a JSON body. */
  readonly body: boolean;
  /** Whether the answer is a Server-Sent Events stream. */
  readonly stream: boolean;
}

export type HeaderValue =
  | string
  | number
  | boolean
  | null
  | undefined
  | readonly (string | number | boolean)[]
  | { readonly [name: string]: unknown };

/** Never sent: steers how the client handles the call. */
export interface CallMeta {
  /** Do not run the session-ended handling on a 401 `unauthorized` answer. */
  silent?: boolean;
  /** 32 hex digits to use as this request's trace id. */
  traceId?: string;
}

export interface CallOptions {
  path?: { readonly [name: string]: string | number | boolean | bigint | null | undefined };
  query?: { readonly [name: string]: unknown };
  body?: unknown;
  headers?: { readonly [name: string]: HeaderValue };
  signal?: AbortSignal;
  meta?: CallMeta;
}
