import type { FieldValues, FormStore, ResponseData } from '@modular-forms/solid';
import { A } from '@solidjs/router';
import { children, onMount, Show, type JSX } from 'solid-js';
import { buttonClass } from '../page/Button';
import type { BackLink } from '../page/PageHeader';
import { PageContainer } from '../page/PageContainer';
import { PageHeader } from '../page/PageHeader';
import { KitForm } from './KitForm';
import { useLeaveGuard } from './leave-guard';

const FIRST_INPUT =
  'input:not([type="hidden"]):not([type="checkbox"]):not([type="radio"]):not([disabled]), textarea:not([disabled]), select:not([disabled]), [contenteditable="true"], .cm-content';

/** Puts focus on the page's first text entry when nothing else has it. */
export function focusFirstInput(container: HTMLElement): void {
  const active = document.activeElement;
  if (active && active !== document.body && active.id !== 'main' && active !== container) return;
  const first = [...container.querySelectorAll<HTMLElement>(FIRST_INPUT)].find((el) => !el.closest('[hidden]'));
  first?.focus({ preventScroll: true });
}

/** A whole create or edit page: header, sections, footer, leave guard. */
export function FormPage<T extends FieldValues, R extends ResponseData>(props: {
  form: FormStore<T, R>;
  onSubmit: (values: T) => unknown;
  back: BackLink;
  title: string;
  description?: JSX.Element;
  aside?: JSX.Element;
  secondaryActions?: JSX.Element;
  submitLabel: string;
  /** The submit button's label while submitting; "Saving…" unless given. */
  submittingLabel?: string;
  trackName?: string;
  submitDisabled?: boolean;
  children: JSX.Element;
}) {
  let container: HTMLDivElement | undefined;
  const unsaved = () => props.form.dirty && !props.form.submitting;
  // Made once: testing a JSX prop and then placing it would make it again each time.
  const aside = children(() => props.aside);

  useLeaveGuard(unsaved);
  onMount(() => requestAnimationFrame(() => container && focusFirstInput(container)));

  return (
    <div ref={container}>
      <PageContainer>
        <PageHeader title={props.title} back={props.back} description={props.description} />
        <KitForm of={props.form} onSubmit={props.onSubmit} class="form-page">
          <div class="form-page-body" classList={{ 'with-aside': !!aside() }}>
            <div class="form-page-sections">{props.children}</div>
            <Show when={aside()}><aside class="form-page-aside">{aside()}</aside></Show>
          </div>
          <footer class="form-page-footer">
            <div class="row-wrap">{props.secondaryActions}</div>
            <div class="row-wrap">
              <A href={props.back.href} class={buttonClass('secondary')}>Cancel</A>
              <button
                type="submit"
                class={buttonClass('primary')}
                disabled={props.form.submitting || props.submitDisabled}
                data-track={props.trackName}
              >
                {props.form.submitting ? (props.submittingLabel ?? 'Saving…') : props.submitLabel}
              </button>
            </div>
          </footer>
        </KitForm>
      </PageContainer>
    </div>
  );
}
