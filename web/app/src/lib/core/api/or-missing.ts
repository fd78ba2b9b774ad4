import { ApiRequestError } from "./api-request-error";

/** Awaits a read and turns a `not_found` failure into an absent value. */
export async function orMissing<T>(read: Promise<T>): Promise<T | undefined> {
  try {
    return await read;
  } catch (error) {
    if (error instanceof ApiRequestError && error.code === "not_found") return undefined;
    throw error;
  }
}
