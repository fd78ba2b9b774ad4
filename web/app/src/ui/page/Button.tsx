import { createEffect, createMemo, splitProps, type JSX } from 'solid-js';
import { attachTooltipOnFirstUse } from './tooltip-on-first-use';

export type ButtonVariant = 'primary' | 'secondary' | 'ghost' | 'danger' | 'plain';
export type ButtonSize = 'sm' | 'md' | 'lg' | 'icon-sm' | 'icon' | 'icon-lg';

type ButtonProps = Omit<JSX.ButtonHTMLAttributes<HTMLButtonElement>, 'type'> & {
  variant?: ButtonVariant;
  size?: ButtonSize;
  type?: 'button' | 'submit' | 'reset';
  /** Makes the button a toggle that states whether it is pressed. */
  pressed?: boolean;
  /** Accessible name, also shown as a tooltip (for icon-only buttons). */
  label?: string;
};

export function buttonClass(variant: ButtonVariant = 'secondary', size: ButtonSize = 'md'): string {
  return variant === 'plain' ? 'btn-plain' : `btn btn-${variant} btn-${size}`;
}

export function Button(props: ButtonProps) {
  const [own, rest] = splitProps(props, ['variant', 'size', 'type', 'pressed', 'label', 'class']);
  const className = () => `${buttonClass(own.variant, own.size)}${own.class ? ` ${own.class}` : ''}`;
  const pressed = () => (own.pressed === undefined ? undefined : own.pressed);
  let element!: HTMLButtonElement;
  // Re-attached only when the label comes or goes, so an open tooltip stays open while its text changes.
  const labelled = createMemo(() => own.label !== undefined);
  createEffect(() => {
    if (labelled()) attachTooltipOnFirstUse(element, () => own.label ?? '');
  });
  return (
    <button
      {...rest}
      ref={element}
      type={own.type ?? 'button'}
      class={className()}
      aria-pressed={pressed()}
      aria-label={own.label}
    />
  );
}
