import { DropdownMenu } from '@kobalte/core/dropdown-menu';
import { useNavigate } from '@solidjs/router';
import { For } from 'solid-js';
import { AppIcon } from '../icons/app-icon';
import type { AppEntry } from './app-list';

/**
 * The bottom bar's "More" menu: the apps that do not fit on the bar, with
 * their names. Loaded the first time it opens.
 */
export default function NavOverflowMenu(props: { apps: AppEntry[]; button: HTMLButtonElement; onClose: () => void }) {
  const navigate = useNavigate();
  return (
    <DropdownMenu
      open
      onOpenChange={(open) => !open && props.onClose()}
      placement="top-end"
      getAnchorRect={() => props.button.getBoundingClientRect()}
    >
      <DropdownMenu.Portal>
        <DropdownMenu.Content
          class="menu"
          aria-label="More apps"
          onInteractOutside={(event) => props.button.contains(event.target as Node) && event.preventDefault()}
          onCloseAutoFocus={(event) => {
            event.preventDefault();
            props.button.focus({ preventScroll: true });
          }}
        >
          <For each={props.apps}>
            {(app) => (
              <DropdownMenu.Item class="menu-item menu-item-with-icon" onSelect={() => navigate(app.href)}>
                <AppIcon name={app.icon} />
                <span>{app.label}</span>
              </DropdownMenu.Item>
            )}
          </For>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu>
  );
}
