/**
 * Sends one note patch and maps the answer to a save outcome. A patch sent
 * while the page is being hidden uses the keep-alive flag of fetch, so it
 * outlives the page, when its body fits the browser's 60000-byte allowance.
 */
import { ApiRequestError, SessionEndedError } from "../../lib/core/api/api-request-error";
import { api } from "../../lib/core/api/client";
import { operationTable } from "../../lib/core/api/generated/operations";
import { prepareRequest } from "../../lib/core/api/prepare-request";
import { errorFromAnswer, readSuccess } from "../../lib/core/api/read-answer";
import { endSession } from "../../lib/core/api/session-ended";
import type { Note } from "../note-caches/recent-notes";
import { type FieldProblems, limitProblems } from "./note-limits";
import { FIELD_NAMES, type FieldName, type NoteFields, type SaveOutcome } from "./saved-fields";

export const KEEP_ALIVE_LIMIT_BYTES = 60_000;

// `unavailable` (a server that is starting or shedding load) passes as surely as `internal` does.
const RETRYABLE_CODES = new Set(["internal", "rate_limited", "unavailable"]);

async function sendKeptAlive(noteId: string, body: object): Promise<Note> {
  const request = await prepareRequest(operationTable.updateNote, { path: { noteId }, body });
  const response = await fetch(request.url, { ...request.init, keepalive: true });
  if (response.ok) return (await readSuccess(response)) as Note;
  const failure = await errorFromAnswer(response, request.traceId);
  if (failure.status === 401 && failure.code === "unauthorized") {
    void endSession();
    throw new SessionEndedError(failure.traceId);
  }
  throw failure;
}

/** The note fields that an answer's field errors name (`tags[2]` names `tags`), each with the first reason. */
function refusedFields(error: ApiRequestError): FieldProblems {
  const problems: FieldProblems = {};
  for (const { field, message } of error.errors) {
    const name = /^[a-z]+/i.exec(field)?.[0] as FieldName | undefined;
    if (name && (FIELD_NAMES as readonly string[]).includes(name)) problems[name] ??= message;
  }
  return problems;
}

export function outcomeOf(error: unknown): SaveOutcome {
  if (error instanceof SessionEndedError) return { kind: "fatal", message: error.message };
  if (error instanceof ApiRequestError) {
    if (error.code === "version_conflict" && error.currentVersion !== undefined) return { kind: "version_conflict", currentVersion: error.currentVersion };
    if (error.code === "conflict") return { kind: "title_conflict", message: error.message };
    if (RETRYABLE_CODES.has(error.code)) return { kind: "retry", message: error.message };
    const problems = refusedFields(error);
    if (Object.keys(problems).length > 0) return { kind: "refused", problems };
    return { kind: "fatal", message: error.message };
  }
  return { kind: "retry", message: error instanceof Error ? error.message : String(error) };
}

export async function sendNotePatch(noteId: string, fields: NoteFields, version: number, keepAlive: boolean): Promise<SaveOutcome> {
  // A field over its limit would only be refused: it stays behind, the rest is sent.
  const problems = limitProblems(fields);
  if (Object.keys(problems).length > 0) return { kind: "refused", problems };
  const body = { ...fields, version };
  const fits = new TextEncoder().encode(JSON.stringify(body)).length <= KEEP_ALIVE_LIMIT_BYTES;
  try {
    const note = keepAlive && fits ? await sendKeptAlive(noteId, body) : await api.updateNote({ path: { noteId }, body });
    return { kind: "saved", note };
  } catch (error) {
    return outcomeOf(error);
  }
}
