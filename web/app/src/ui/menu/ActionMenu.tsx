import { DropdownMenu } from '@kobalte/core/dropdown-menu';
import { For, Show } from 'solid-js';

export type MenuAction = { label: string; run: () => unknown; separatorBefore?: boolean };

/** Where a menu was asked for: the pointer, or the element for the keyboard. */
export type MenuRequest = { label: string; actions: MenuAction[]; x: number; y: number; opener: HTMLElement | null };

/**
 * A menu of actions opened at a point, open while it is mounted; focus goes
 * back to its opener when it closes. Loaded the first time a menu opens.
 */
export default function ActionMenu(props: { request: MenuRequest; onClose: () => void }) {
  return (
    <DropdownMenu open onOpenChange={(open) => !open && props.onClose()} placement="bottom-start" gutter={2} shift={2}
      getAnchorRect={() => ({ x: props.request.x, y: props.request.y, width: 0, height: 0 })}>
      <DropdownMenu.Portal>
        <DropdownMenu.Content class="menu" aria-label={props.request.label}
          onCloseAutoFocus={(event) => {
            event.preventDefault();
            props.request.opener?.focus({ preventScroll: true });
          }}>
          <For each={props.request.actions}>
            {(action) => (
              <>
                <Show when={action.separatorBefore}><DropdownMenu.Separator class="menu-separator" /></Show>
                <DropdownMenu.Item class="menu-item" onSelect={() => void action.run()}>{action.label}</DropdownMenu.Item>
              </>
            )}
          </For>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu>
  );
}
