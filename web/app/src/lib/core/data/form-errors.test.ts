import { describe, expect, it } from "vitest";
import { ApiRequestError } from "../api/api-request-error";
import { mapFormErrors } from "./form-errors";

const invalid = (errors: { field: string; message: string }[], message = "Check the form") =>
  new ApiRequestError({ code: "invalid", message, status: 422, errors: errors.map((e) => ({ ...e, code: "invalid" })) });

describe("mapFormErrors", () => {
  it.each<[string, unknown, Record<string, string>, string | undefined]>([
    ["a field of the form", invalid([{ field: "email", message: "Enter a valid email address" }]), { email: "Enter a valid email address" }, undefined],
    ["a path cut at the first slash", invalid([{ field: "items/3/name", message: "Name it" }]), { items: "Name it" }, undefined],
    ["an alias", invalid([{ field: "confirmEmail", message: "Type your account email to confirm" }]), { email: "Type your account email to confirm" }, undefined],
    [
      "fields outside the form joined as the general error",
      invalid([
        { field: "email", message: "Taken" },
        { field: "plan", message: "Pick a plan." },
        { field: "seats", message: "Too many seats." },
      ]),
      { email: "Taken" },
      "Pick a plan. Too many seats.",
    ],
    ["the first error of a field wins", invalid([{ field: "email", message: "First" }, { field: "email", message: "Second" }]), { email: "First" }, undefined],
    ["no field errors: the error's message", invalid([], "Slow down"), {}, "Slow down"],
    [
      "a server failure: the message without a reference",
      new ApiRequestError({ code: "internal", message: "Broke", status: 500, traceId: "0123456789abcdef0123456789abcdef" }),
      {},
      "Broke",
    ],
    ["any other failure: its error text", new TypeError("boom"), {}, "boom"],
    ["a failure without a message", new Error(""), {}, "That didn't work. Try again in a moment."],
  ])("%s", (_, error, fields, general) => {
    expect(mapFormErrors(error, ["email", "items"], { confirmEmail: "email" })).toEqual({ fields, general });
  });
});
