import {
  type FieldValues,
  type FormStore,
  hasField,
  hasFieldArray,
  type ResponseData,
  setError,
  setResponse,
} from "@modular-forms/solid";
import { ApiRequestError } from "../api/api-request-error";
import { errorText } from "../api/error-text";

export interface MappedFormErrors {
  /** Messages for fields of the form, by field name. */
  fields: Record<string, string>;
  /** The form's general error, when there is one. */
  general: string | undefined;
}

/**
 * Sorts a failure onto a form: each field error's field is cut at the first
 * "/" and mapped through `aliases`; one naming a field among `fieldNames` is
 * shown on it (the first for each field), the messages of the others are
 * joined as the general error. An API error with nothing left to show gives
 * its message; any other failure gives its error text.
 */
export function mapFormErrors(
  error: unknown,
  fieldNames: readonly string[],
  aliases: Readonly<Record<string, string>> = {},
): MappedFormErrors {
  if (!(error instanceof ApiRequestError)) return { fields: {}, general: errorText(error) };
  const fields: Record<string, string> = {};
  const leftOver: string[] = [];
  for (const fieldError of error.errors) {
    const head = fieldError.field.split("/", 1)[0]!;
    const name = Object.hasOwn(aliases, head) ? aliases[head]! : head;
    if (fieldNames.includes(name)) fields[name] ??= fieldError.message;
    else leftOver.push(fieldError.message);
  }
  const shownOnField = Object.keys(fields).length > 0;
  const general = leftOver.length > 0 ? leftOver.join(" ") : shownOnField ? undefined : error.message;
  return { fields, general };
}

/**
 * Shows a failure on a @modular-forms/solid form: field errors on those of
 * `fieldNames` that the form shows, the rest as the form's error response.
 */
export function showFormErrors<T extends FieldValues, R extends ResponseData>(
  form: FormStore<T, R>,
  error: unknown,
  fieldNames: readonly string[],
  aliases?: Readonly<Record<string, string>>,
): void {
  type Name = Parameters<typeof hasField<T, R>>[1];
  type ArrayName = Parameters<typeof hasFieldArray<T, R>>[1];
  const shown = fieldNames.filter((name) => hasField(form, name as Name) || hasFieldArray(form, name as ArrayName));
  const { fields, general } = mapFormErrors(error, shown, aliases);
  for (const [name, message] of Object.entries(fields)) {
    setError(form, name as Parameters<typeof setError<T, R>>[1], message, { shouldFocus: false });
  }
  if (general !== undefined) setResponse(form, { status: "error", message: general });
}
