/**
 * The API client: one function per contract operation, keyed by operationId,
 * built from the generated operation table. Each resolves to the parsed answer
 * and throws `ApiRequestError` on failure; stream operations hand their events
 * to `onEvent` instead.
 */
import { type EventStreamOptions, readEventStream } from "./event-stream";
import { operationTable } from "./generated/operations";
import type { operations } from "./generated/schema";
import type { CallMeta, HeaderValue } from "./operation-descriptor";
import { sendRequest } from "./send-request";

type OperationId = keyof typeof operationTable & keyof operations;
type Member<T, K extends PropertyKey> = T extends { [P in K]?: infer V } ? V : never;
type Defined<T> = Exclude<T, undefined>;

type PathOf<O> = Defined<Member<Member<O, "parameters">, "path">>;
type QueryOf<O> = Defined<Member<Member<O, "parameters">, "query">>;
type BodyOf<O> = Member<Member<Defined<Member<O, "requestBody">>, "content">, "application/json">;
type SuccessStatus = 200 | 201 | 202 | 203 | 204 | 206;
type AnswerOf<O> =
  Member<O, "responses"> extends infer R
    ? R extends { [S in SuccessStatus]?: unknown }
      ? Member<Member<R[Extract<keyof R, SuccessStatus>], "content">, "application/json"> extends infer J
        ? [J] extends [never]
          ? Record<string, never>
          : J
        : never
      : unknown
    : never;

/** `{ [name]: value }`, required when the contract requires it, absent when the operation has none. */
type Part<Name extends string, Value, Required extends boolean> = [Value] extends [never]
  ? { [K in Name]?: never }
  : Required extends true
    ? { [K in Name]: Value }
    : { [K in Name]?: Value };
type IsRequired<T, K extends PropertyKey> = T extends { [P in K]: unknown } ? true : false;

/** The options record of one operation; members the operation lacks are left out. */
export type OperationOptions<O> = Part<"path", PathOf<O>, true> &
  Part<"query", QueryOf<O>, IsRequired<Member<O, "parameters">, "query">> &
  Part<"body", BodyOf<O>, IsRequired<O, "requestBody">> & {
    headers?: { readonly [name: string]: HeaderValue };
    signal?: AbortSignal;
    meta?: CallMeta;
  };

type RequiredKeys<T> = { [K in keyof T]-?: undefined extends T[K] ? never : K }[keyof T];
type Operation<O, Stream> = Stream extends true
  ? (options: OperationOptions<O> & Pick<EventStreamOptions, "onEvent" | "attempts">) => Promise<void>
  : [RequiredKeys<OperationOptions<O>>] extends [never]
    ? (options?: OperationOptions<O>) => Promise<AnswerOf<O>>
    : (options: OperationOptions<O>) => Promise<AnswerOf<O>>;

export type ApiClient = {
  [K in OperationId]: Operation<operations[K], (typeof operationTable)[K]["stream"]>;
};

export const api = Object.fromEntries(
  Object.entries(operationTable).map(([operationId, descriptor]) => [
    operationId,
    descriptor.stream
      ? (options: EventStreamOptions) => readEventStream(descriptor, options)
      : (options?: OperationOptions<never>) => sendRequest(descriptor, options ?? {}),
  ]),
) as unknown as ApiClient;
