export type Problem = { targetId: string; label: string; message: string };

/** Field-error texts carry this attribute (see Field). */
export const FIELD_ERROR_ATTRIBUTE = 'data-field-error';

const FOCUSABLE = 'input:not([disabled]):not([type="hidden"]), select:not([disabled]), textarea:not([disabled]), button:not([disabled]), [contenteditable=""], [contenteditable="true"], [tabindex]:not([tabindex^="-"])';

function clean(text: string | null | undefined): string {
  return (text ?? '').replace(/\s+/g, ' ').trim().replace(/\s*\*$/, '').trim();
}

function visibleText(element: Element): string {
  const copy = element.cloneNode(true) as Element;
  for (const hidden of copy.querySelectorAll('[aria-hidden="true"]')) hidden.remove();
  return copy.textContent ?? '';
}

function canFocus(element: Element): boolean {
  return element.matches(FOCUSABLE);
}

function focusTarget(element: Element): HTMLElement | null {
  if (canFocus(element)) return element as HTMLElement;
  const checked = element.querySelector<HTMLElement>('input[type="radio"]:checked:not([disabled]), input[type="checkbox"]:checked:not([disabled])');
  return checked ?? element.querySelector<HTMLElement>(FOCUSABLE);
}

function labelOf(element: Element, root: ParentNode): string {
  const ariaLabel = clean(element.getAttribute('aria-label'));
  if (ariaLabel) return ariaLabel;
  const labelledBy = element.getAttribute('aria-labelledby');
  if (labelledBy) {
    const text = clean(labelledBy.split(/\s+/).map((id) => {
      const labeller = (root as Document | Element).querySelector(`[id="${CSS.escape(id)}"]`);
      return labeller ? visibleText(labeller) : '';
    }).join(' '));
    if (text) return text;
  }
  const labels = (element as HTMLInputElement).labels;
  if (labels && labels.length > 0) return clean(visibleText(labels[0]!));
  if (element instanceof HTMLFieldSetElement) {
    const legend = element.querySelector('legend');
    if (legend) return clean(visibleText(legend));
  }
  return '';
}

function ownerOfErrorText(errorText: Element, form: HTMLFormElement): Element | null {
  if (errorText.id) {
    const describer = form.querySelector(`[aria-describedby~="${CSS.escape(errorText.id)}"]`);
    if (describer) return describer;
  }
  return errorText.parentElement?.closest('[role="group"], fieldset') ?? errorText.parentElement;
}

/** The problems a form shows, in document order, one per target element. */
export function collectProblems(form: HTMLFormElement): Problem[] {
  const found = new Map<HTMLElement, Problem>();
  let running = 0;
  const candidates = form.querySelectorAll(`[aria-invalid="true"], [${FIELD_ERROR_ATTRIBUTE}]`);
  for (const candidate of candidates) {
    const isErrorText = candidate.hasAttribute(FIELD_ERROR_ATTRIBUTE);
    const message = isErrorText ? clean(candidate.textContent) : '';
    if (isErrorText && !message) continue;
    const owner = isErrorText ? ownerOfErrorText(candidate, form) : candidate;
    if (!owner) continue;
    const target = focusTarget(owner);
    if (!target) continue;
    if (!target.id) target.id = `${form.id}-invalid-${running++}`;
    const label = labelOf(owner, form.ownerDocument) || labelOf(target, form.ownerDocument);
    const known = found.get(target);
    if (known) {
      known.label ||= label;
      known.message ||= message;
    } else {
      found.set(target, { targetId: target.id, label, message });
    }
  }
  return [...found.values()];
}

export function problemHeading(count: number): string {
  return count === 1 ? '1 problem — fix the highlighted field' : `${count} problems — fix the highlighted fields`;
}

export function problemLinkText(problem: Problem): string {
  if (problem.label && problem.message) return `${problem.label}: ${problem.message}`;
  return problem.label || problem.message || 'Check this field';
}
