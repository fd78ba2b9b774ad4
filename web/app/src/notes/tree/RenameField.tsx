import { onMount, Show } from 'solid-js';

/** The in-place name field of a row: Enter or leaving it saves, Escape cancels. */
export function RenameField(props: {
  label: 'Note title' | 'Folder name';
  initial: string;
  message?: string;
  onDone: (text: string) => void;
  onCancel: () => void;
}) {
  let input!: HTMLInputElement;
  let settled = false;
  const finish = (save: boolean) => {
    if (settled) return;
    settled = true;
    if (save) props.onDone(input.value);
    else props.onCancel();
  };
  onMount(() => {
    input.focus();
    input.select();
  });
  return (
    <span class="tree-rename">
      <input
        ref={input}
        class="tree-rename-input"
        aria-label={props.label}
        aria-invalid={props.message ? true : undefined}
        value={props.initial}
        maxLength={200}
        onKeyDown={(event) => {
          event.stopPropagation();
          if (event.key === 'Enter') {
            event.preventDefault();
            finish(true);
          } else if (event.key === 'Escape') {
            event.preventDefault();
            finish(false);
          }
        }}
        onBlur={() => finish(true)}
        onClick={(event) => event.stopPropagation()}
        draggable={false}
      />
      <Show when={props.message}><span class="tree-rename-message" role="alert">{props.message}</span></Show>
    </span>
  );
}
