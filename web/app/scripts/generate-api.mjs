#!/usr/bin/env node
// Generates the API client's types and operation table from the contract
// (api/openapi.yaml): the types come from openapi-typescript, and the table
// holds one descriptor per operation, keyed by its operationId, so that a new
// contract operation needs no hand-written client code.
//
// Usage: node scripts/generate-api.mjs [contract.yaml] [output folder]
import { mkdir, readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import openapiTS, { astToString } from "openapi-typescript";
import { parse } from "yaml";

const METHODS = ["get", "put", "post", "delete", "patch", "options", "head", "trace"];
const IDENTIFIER = /^[A-Za-z_$][A-Za-z0-9_$]*$/;

/**
 * One descriptor per operation of an OpenAPI document, sorted by operationId.
 * Fails on a missing, malformed or repeated operationId and on a path whose
 * placeholders are not declared as path parameters, so the contract and the
 * client cannot silently disagree.
 */
export function describeOperations(document) {
  if (!document || typeof document !== "object" || !document.paths) {
    throw new Error("The contract has no paths");
  }
  const seen = new Map();
  const descriptors = [];
  for (const [template, item] of Object.entries(document.paths)) {
    if (!item || typeof item !== "object") continue;
    const placeholders = [...template.matchAll(/\{([^}]+)\}/g)].map((m) => m[1]);
    for (const method of METHODS) {
      const operation = item[method];
      if (!operation) continue;
      const where = `${method.toUpperCase()} ${template}`;
      const id = operation.operationId;
      if (typeof id !== "string" || !IDENTIFIER.test(id)) {
        throw new Error(`${where} has no usable operationId`);
      }
      if (seen.has(id)) {
        throw new Error(`operationId ${id} is used by both ${seen.get(id)} and ${where}`);
      }
      seen.set(id, where);
      const declared = new Set(
        [...(item.parameters ?? []), ...(operation.parameters ?? [])]
          .map((parameter) => resolve(document, parameter))
          .filter((parameter) => parameter?.in === "path")
          .map((parameter) => parameter.name),
      );
      const undeclared = placeholders.filter((name) => !declared.has(name));
      if (undeclared.length > 0) {
        throw new Error(`${where} does not declare the path parameter ${undeclared.join(", ")}`);
      }
      descriptors.push({
        operationId: id,
        method: method.toUpperCase(),
        path: template,
        body: Boolean(resolve(document, operation.requestBody)),
        stream: answersWithStream(document, operation),
      });
    }
  }
  return descriptors.sort((a, b) => (a.operationId < b.operationId ? -1 : 1));
}

function answersWithStream(document, operation) {
  return Object.entries(operation.responses ?? {}).some(
    ([status, response]) =>
      /^2/.test(status) && Boolean(resolve(document, response)?.content?.["text/event-stream"]),
  );
}

/** Follows a local `$ref` ("#/components/...") to the object it names. */
function resolve(document, value) {
  let current = value;
  for (let hops = 0; current && typeof current.$ref === "string"; hops += 1) {
    if (hops > 20 || !current.$ref.startsWith("#/")) return undefined;
    current = current.$ref
      .slice(2)
      .split("/")
      .map((part) => part.replaceAll("~1", "/").replaceAll("~0", "~"))
      .reduce((node, part) => node?.[part], document);
  }
  return current;
}

/** The TypeScript source of the operation table. */
export function renderOperationTable(descriptors) {
  const rows = descriptors.map(
    (d) =>
      `  ${d.operationId}: { method: ${JSON.stringify(d.method)}, path: ${JSON.stringify(d.path)}, ` +
      `body: ${d.body}, stream: ${d.stream} },`,
  );
  return [
    "// Generated from api/openapi.yaml by scripts/generate-api.mjs. Do not edit.",
    'import type { OperationDescriptor } from "../operation-descriptor";',
    "",
    "export const operationTable = {",
    ...rows,
    "} as const satisfies Record<string, OperationDescriptor>;",
    "",
  ].join("\n");
}

/** Writes schema.d.ts and operations.ts for the contract into outDir. */
export async function generateApi(contractPath, outDir) {
  let text;
  try {
    text = await readFile(contractPath, "utf8");
  } catch (error) {
    throw new Error(`Could not read the API contract ${contractPath}: ${error.message}`, { cause: error });
  }
  const document = parse(text);
  const descriptors = describeOperations(document);
  const types = astToString(await openapiTS(document, { alphabetize: true }));
  await mkdir(outDir, { recursive: true });
  await writeIfChanged(
    path.join(outDir, "schema.d.ts"),
    `// Generated from api/openapi.yaml by scripts/generate-api.mjs. Do not edit.\n${types}`,
  );
  await writeIfChanged(path.join(outDir, "operations.ts"), renderOperationTable(descriptors));
  return descriptors;
}

// Unchanged files keep their time stamp, so a watching dev server does not reload.
async function writeIfChanged(file, content) {
  const before = await readFile(file, "utf8").catch(() => null);
  if (before !== content) await writeFile(file, content);
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const appDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
  const contract = process.argv[2] ?? path.resolve(appDir, "../../api/openapi.yaml");
  const outDir = process.argv[3] ?? path.resolve(appDir, "src/lib/core/api/generated");
  generateApi(contract, outDir).then(
    (descriptors) => console.log(`API client: ${descriptors.length} operations from ${contract}`),
    (error) => {
      console.error(`generate-api: ${error.message}`);
      process.exit(1);
    },
  );
}
