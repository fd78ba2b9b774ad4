import { DropdownMenu } from '@kobalte/core/dropdown-menu';
import { useLocation, useNavigate } from '@solidjs/router';
import { Show } from 'solid-js';
import { errorText } from '../../lib/core/api/error-text';
import { toastRegion } from '../../lib/core/toasts/toast-store';
import { canAdminister, type Account } from '../../main/session/account';
import { signOut } from '../../main/session/sign-out';
import { nextThemePreference, themeButtonLabel } from '../theme/theme-preference';
import { useTheme } from '../theme/ThemeProvider';
import { docsPathFor } from './docs-path';

/** Signs out from the account menu; a failure is shown as a notice. */
function signOutFromMenu() {
  return signOut().catch((error: unknown) => toastRegion('app-notice').show({ text: `Could not sign out: ${errorText(error)}` }));
}

/**
 * The "Account and more" menu, open while it is mounted, below the button that
 * opened it. Loaded the first time it opens: the first render needs only the button.
 */
export default function AccountMenu(props: { account: Account; button: HTMLButtonElement; onClose: () => void }) {
  const location = useLocation();
  const navigate = useNavigate();
  const theme = useTheme();
  return (
    <DropdownMenu open onOpenChange={(open) => !open && props.onClose()} getAnchorRect={() => props.button.getBoundingClientRect()}>
      <DropdownMenu.Portal>
        <DropdownMenu.Content
          class="menu"
          aria-label="Account and more"
          // A press on the button itself closes the menu through the button.
          onInteractOutside={(event) => props.button.contains(event.target as Node) && event.preventDefault()}
          onCloseAutoFocus={(event) => {
            event.preventDefault();
            props.button.focus({ preventScroll: true });
          }}
        >
          <DropdownMenu.Item class="menu-item" onSelect={() => navigate('/account')}>
            <span>Account</span><span class="menu-hint">{props.account.email}</span>
          </DropdownMenu.Item>
          <DropdownMenu.Item class="menu-item" onSelect={() => navigate('/account/settings')}>Settings</DropdownMenu.Item>
          <DropdownMenu.Item class="menu-item" onSelect={() => navigate(docsPathFor(location.pathname))}>Docs for this page</DropdownMenu.Item>
          <Show when={canAdminister(props.account)}>
            <DropdownMenu.Item class="menu-item" onSelect={() => navigate('/admin')}>Admin</DropdownMenu.Item>
          </Show>
          <DropdownMenu.Item class="menu-item" closeOnSelect={false} onSelect={() => theme.setPreference(nextThemePreference(theme.preference()))}>
            {themeButtonLabel(theme.preference())}
          </DropdownMenu.Item>
          <DropdownMenu.Item class="menu-item" onSelect={() => void signOutFromMenu()}>Sign out</DropdownMenu.Item>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu>
  );
}
