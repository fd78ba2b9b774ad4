import { countText } from "./count-text";

/** A question for the shared confirmation dialog. */
export interface ConfirmationQuestion {
  title: string;
  body: string;
  confirm: string;
  cancel: string;
  danger?: boolean;
}

/** What is being deleted: one item (named or not) of a kind, or a count of them. */
export interface DeleteSubject {
  kind?: string;
  name?: string;
  count?: number;
  /** Plural of the kind; the kind with "s" unless given. */
  plural?: string;
}

export interface DeleteOptions {
  /** A sentence of the caller's, shown first. */
  extra?: string;
  permanent?: boolean;
}

const CANNOT_UNDO = "This can't be undone.";
const grouping = new Intl.NumberFormat("en-US");

/** The shared delete confirmation for a subject. */
export function deleteQuestion(subject: DeleteSubject, options: DeleteOptions = {}): ConfirmationQuestion {
  const { kind, name, count } = subject;
  const plural = subject.plural ?? `${kind ?? "item"}s`;
  const several = count !== undefined && count !== 1;
  let title: string;
  if (several) title = `Delete ${grouping.format(count)} ${plural}?`;
  else if (name !== undefined && count === undefined) title = kind ? `Delete the ${kind} "${name}"?` : `Delete "${name}"?`;
  else title = `Delete this ${kind ?? "item"}?`;
  return {
    title,
    body: [options.extra?.trim(), options.permanent ? CANNOT_UNDO : ""].filter(Boolean).join(" "),
    confirm: several ? `Delete ${grouping.format(count)} ${plural}` : kind ? `Delete ${kind}` : "Delete",
    cancel: several ? "Keep them" : kind ? `Keep ${kind}` : "Keep it",
    danger: true,
  };
}

/** The question before emptying a trash; `counts` are count texts such as "2 folders". */
export function emptyTrashQuestion(counts: readonly string[]): ConfirmationQuestion {
  return {
    title: `Delete ${counts.join(" and ")} in the trash?`,
    body: CANNOT_UNDO,
    confirm: "Empty trash",
    cancel: "Keep them",
    danger: true,
  };
}

/** The undo toast's text after a move to the trash. */
export function movedToTrashText(subject: { name?: string; kind?: string; count?: number; plural?: string }): string {
  if (subject.count !== undefined) {
    return `Moved ${countText(subject.count, subject.kind ?? "item", false, subject.plural)} to the trash.`;
  }
  if (subject.name !== undefined) return `Moved "${subject.name}" to the trash.`;
  return `Moved the ${subject.kind ?? "item"} to the trash.`;
}
