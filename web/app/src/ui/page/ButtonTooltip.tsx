import { Tooltip } from '@kobalte/core/tooltip';
import { createRenderEffect, type JSX } from 'solid-js';

type TriggerProps = Record<string, unknown> & { ref?: (element: HTMLElement) => void };

/**
 * Gives the tooltip's trigger behaviour to a button that is already on the page:
 * its handlers become listeners and its attributes follow their values, so the
 * button keeps its place and focus while the tooltip attaches.
 */
function bindTrigger(button: HTMLButtonElement, props: TriggerProps): JSX.Element {
  for (const name of Object.keys(props)) {
    if (name === 'ref') continue;
    const value = props[name];
    if (name.startsWith('on') && typeof value === 'function') {
      button.addEventListener(name.slice(2).toLowerCase(), value as EventListener);
      continue;
    }
    createRenderEffect(() => {
      const current = props[name];
      if (current === undefined || current === false || current === null) button.removeAttribute(name);
      else button.setAttribute(name, current === true ? '' : String(current));
    });
  }
  props.ref?.(button);
  return undefined;
}

/** The label of `button` shown as a tooltip after `openDelay` ms of hover, or at once on keyboard focus. */
export function ButtonTooltip(props: { button: HTMLButtonElement; label: string; openDelay: number }) {
  return (
    <Tooltip openDelay={props.openDelay}>
      <Tooltip.Trigger as={(triggerProps: TriggerProps) => bindTrigger(props.button, triggerProps)} />
      <Tooltip.Portal>
        <Tooltip.Content class="tooltip">{props.label}</Tooltip.Content>
      </Tooltip.Portal>
    </Tooltip>
  );
}
