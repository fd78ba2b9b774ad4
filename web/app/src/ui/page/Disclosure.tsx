import { createSignal, createUniqueId, type JSX } from 'solid-js';

export function Disclosure(props: { trigger: JSX.Element; initiallyOpen?: boolean; children: JSX.Element }) {
  const [open, setOpen] = createSignal(props.initiallyOpen ?? false);
  const regionId = createUniqueId();
  return (
    <div class="disclosure">
      <button type="button" class="disclosure-trigger" aria-expanded={open()} aria-controls={regionId} onClick={() => setOpen(!open())}>
        <span aria-hidden="true" class="disclosure-chevron">{open() ? '▾' : '▸'}</span>
        {props.trigger}
      </button>
      <div id={regionId} hidden={!open()} class="disclosure-region">{props.children}</div>
    </div>
  );
}
