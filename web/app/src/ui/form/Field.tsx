import { createUniqueId, Show, type JSX } from 'solid-js';
import { FIELD_ERROR_ATTRIBUTE } from './collect-problems';

/** What a control needs to be labelled, described and marked by its field. */
export type FieldControlProps = {
  id: string;
  'aria-describedby'?: string;
  'aria-invalid'?: true;
  'aria-required'?: true;
  required?: boolean;
};

export function Field(props: {
  label: JSX.Element;
  description?: JSX.Element;
  error?: string;
  required?: boolean;
  hiddenLabel?: boolean;
  /** Checkbox, radio or toggle: control and label on one clickable line. */
  inline?: boolean;
  id?: string;
  children: (control: FieldControlProps) => JSX.Element;
}) {
  const id = props.id ?? `field-${createUniqueId()}`;
  const control = (): FieldControlProps => {
    const describedBy = [props.description ? `${id}-desc` : null, props.error ? `${id}-err` : null].filter(Boolean).join(' ');
    return {
      id,
      'aria-describedby': describedBy || undefined,
      'aria-invalid': props.error ? true : undefined,
      'aria-required': props.required ? true : undefined,
    };
  };
  const label = () => (
    <>
      {props.label}
      <Show when={props.required}><span aria-hidden="true"> *</span></Show>
    </>
  );
  return (
    <div class="field" classList={{ 'field-inline': props.inline }}>
      <Show
        when={props.inline}
        fallback={<>
          <label id={`${id}-label`} for={id} class="field-label" classList={{ 'visually-hidden': props.hiddenLabel }}>{label()}</label>
          {props.children(control())}
        </>}
      >
        <label id={`${id}-label`} class="field-inline-line">
          {props.children(control())}
          <span classList={{ 'visually-hidden': props.hiddenLabel }}>{label()}</span>
        </label>
      </Show>
      <Show when={props.description}><p id={`${id}-desc`} class="field-description">{props.description}</p></Show>
      <p id={`${id}-err`} class="field-error" {...{ [FIELD_ERROR_ATTRIBUTE]: '' }}>{props.error ?? ''}</p>
    </div>
  );
}

export function FormSection(props: { title: string; description?: JSX.Element; children: JSX.Element }) {
  return (
    <section class="form-section">
      <h2>{props.title}</h2>
      <Show when={props.description}><p class="muted">{props.description}</p></Show>
      <div class="form-section-fields">{props.children}</div>
    </section>
  );
}

export function FieldGrid(props: { minColumn?: string; children: JSX.Element }) {
  return (
    <div class="field-grid" style={{ 'grid-template-columns': `repeat(auto-fit, minmax(${props.minColumn ?? '12rem'}, 1fr))` }}>
      {props.children}
    </div>
  );
}

/** A general form error standing outside any field. */
export function FormError(props: { message?: string }) {
  return <Show when={props.message}><p class="form-error" role="alert">{props.message}</p></Show>;
}
