import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterEach, describe, expect, it } from "vitest";
import { describeOperations, generateApi } from "./generate-api.mjs";

const fixture = path.join(import.meta.dirname, "fixtures/contract.yaml");
let outDir: string | undefined;
afterEach(async () => {
  if (outDir) await rm(outDir, { recursive: true, force: true });
  outDir = undefined;
});

describe("generateApi", () => {
  it("writes one descriptor per operation, following references for parameters, bodies and answers", async () => {
    outDir = await mkdtemp(path.join(tmpdir(), "generate-api-"));
    const descriptors = await generateApi(fixture, outDir);
    expect(descriptors).toEqual([
      { operationId: "getMe", method: "GET", path: "/api/iam/me", body: false, stream: false },
      { operationId: "getNote", method: "GET", path: "/api/notes/{noteId}", body: false, stream: false },
      { operationId: "streamChatReply", method: "POST", path: "/api/chats/{chatId}/stream", body: true, stream: true },
      { operationId: "updateNote", method: "PATCH", path: "/api/notes/{noteId}", body: true, stream: false },
    ]);
    const table = await readFile(path.join(outDir, "operations.ts"), "utf8");
    expect(table).toContain('updateNote: { method: "PATCH", path: "/api/notes/{noteId}", body: true, stream: false },');
    const types = await readFile(path.join(outDir, "schema.d.ts"), "utf8");
    expect(types).toMatch(/export interface operations \{[\s\S]*updateNote:/);
  });

  it("names the missing contract file", async () => {
    await expect(generateApi("/nonexistent/openapi.yaml", tmpdir())).rejects.toThrow(
      "Could not read the API contract /nonexistent/openapi.yaml",
    );
  });
});

describe("describeOperations refuses contracts the client cannot serve", () => {
  const answer = { "200": { description: "ok" } };
  it.each([
    ["no operationId", { "/api/a": { get: { responses: answer } } }, "GET /api/a has no usable operationId"],
    ["an operationId that is not an identifier", { "/api/a": { get: { operationId: "get-a", responses: answer } } }, "GET /api/a has no usable operationId"],
    [
      "a repeated operationId",
      { "/api/a": { get: { operationId: "x", responses: answer } }, "/api/b": { post: { operationId: "x", responses: answer } } },
      "operationId x is used by both GET /api/a and POST /api/b",
    ],
    [
      "an undeclared placeholder",
      { "/api/a/{id}": { delete: { operationId: "deleteA", responses: answer } } },
      "DELETE /api/a/{id} does not declare the path parameter id",
    ],
  ])("%s", (_, paths, message) => {
    expect(() => describeOperations({ openapi: "3.1.0", paths })).toThrow(message);
  });
});
