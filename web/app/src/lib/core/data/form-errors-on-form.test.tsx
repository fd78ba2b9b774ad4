import { createForm, type FormStore, getError } from "@modular-forms/solid";
import { createRoot } from "solid-js";
import { render } from "solid-js/web";
import { expect, it } from "vitest";
import { ApiRequestError } from "../api/api-request-error";
import { showFormErrors } from "./form-errors";

it("shows field errors on the form's fields and the rest, including absent fields, as its response", () => {
  const root = document.createElement("div");
  let form!: FormStore<{ email: string; name: string }, undefined>;
  const dispose = render(
    () => {
      const [store, { Form, Field }] = createForm<{ email: string; name: string }>();
      form = store;
      return (
        <Form onSubmit={() => undefined}>
          <Field name="email">{(field, props) => <input {...props} value={field.value ?? ""} />}</Field>
        </Form>
      );
    },
    root,
  );
  const error = new ApiRequestError({
    code: "invalid",
    message: "Check the form",
    status: 422,
    errors: [
      { field: "email", code: "taken", message: "Taken" },
      { field: "name", code: "invalid", message: "Name it." },
    ],
  });
  createRoot((disposeRoot) => {
    showFormErrors(form, error, ["email", "name"]);
    disposeRoot();
  });
  expect(getError(form, "email")).toBe("Taken");
  expect(form.response).toEqual({ status: "error", message: "Name it." });
  dispose();
});
