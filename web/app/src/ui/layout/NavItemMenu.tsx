import { DropdownMenu } from '@kobalte/core/dropdown-menu';
import { Show } from 'solid-js';
import type { AppEntry } from './app-list';

/** Where and for which app the navigation menu was asked for. */
export type NavMenuRequest = {
  app: AppEntry;
  /** The point it opens at: the pointer, or the item for the menu key. */
  x: number;
  y: number;
  /** The link that had focus when the menu key opened it; focus returns there. */
  opener: HTMLElement | null;
};

type Props = {
  request: NavMenuRequest;
  index: number;
  count: number;
  onMove: (href: string, to: number) => void;
  onClose: () => void;
};

/**
 * One app's menu in the main navigation, open while it is mounted. Loaded the
 * first time a menu opens: the first render needs only the list.
 */
export default function NavItemMenu(props: Props) {
  const canMoveUp = () => props.index > 1;
  const canMoveDown = () => props.index > 0 && props.index < props.count - 1;
  const href = () => props.request.app.href;
  return (
    <DropdownMenu
      open
      onOpenChange={(open) => !open && props.onClose()}
      placement="right-start"
      gutter={2}
      shift={2}
      getAnchorRect={() => ({ x: props.request.x, y: props.request.y, width: 0, height: 0 })}
    >
      <DropdownMenu.Portal>
        <DropdownMenu.Content
          class="menu"
          aria-label={props.request.app.label}
          onCloseAutoFocus={(event) => {
            event.preventDefault();
            props.request.opener?.focus({ preventScroll: true });
          }}
        >
          <DropdownMenu.Item class="menu-item" onSelect={() => window.open(href(), '_blank', 'noopener')}>
            Open in new tab
          </DropdownMenu.Item>
          <Show when={canMoveUp() || canMoveDown()}>
            <DropdownMenu.Separator class="menu-separator" />
          </Show>
          <Show when={canMoveUp()}>
            <DropdownMenu.Item class="menu-item" onSelect={() => props.onMove(href(), props.index - 1)}>Move up</DropdownMenu.Item>
          </Show>
          <Show when={canMoveDown()}>
            <DropdownMenu.Item class="menu-item" onSelect={() => props.onMove(href(), props.index + 1)}>Move down</DropdownMenu.Item>
          </Show>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu>
  );
}
