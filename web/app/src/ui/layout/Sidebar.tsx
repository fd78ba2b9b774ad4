import { useLocation } from '@solidjs/router';
import * as BookOpen from 'lucide-solid/icons/book-open';
import * as Monitor from 'lucide-solid/icons/monitor';
import * as Moon from 'lucide-solid/icons/moon';
import * as PanelLeftClose from 'lucide-solid/icons/panel-left-close';
import * as PanelLeftOpen from 'lucide-solid/icons/panel-left-open';
import * as Settings from 'lucide-solid/icons/settings';
import * as Shield from 'lucide-solid/icons/shield';
import * as Sun from 'lucide-solid/icons/sun';
import * as UserIcon from 'lucide-solid/icons/user';
import { createSignal, lazy, Show, Suspense } from 'solid-js';
import { canAdminister, type Account } from '../../main/session/account';
import { changeSettings, shownSettings } from '../../main/session/signed-in-account';
import { iconDataOf, IconCopy } from '../icons/icon-copy';
import { Mark } from '../icons/Mark';
import { Button } from '../page/Button';
import { nextThemePreference, themeButtonLabel } from '../theme/theme-preference';
import { useTheme } from '../theme/ThemeProvider';
import { docsPathFor } from './docs-path';
import { InboxDot } from './InboxDot';
import { MainNavigation } from './MainNavigation';
import { NavLink } from './NavLink';
import { moveApp, visibleApps } from './navigation-order';

const THEME_ICONS = { light: Sun, dark: Moon, system: Monitor } as const;

function ThemeButton(props: { withText?: boolean }) {
  const theme = useTheme();
  const label = () => themeButtonLabel(theme.preference());
  const cycle = () => theme.setPreference(nextThemePreference(theme.preference()));
  return (
    <Button variant="ghost" size={props.withText ? 'md' : 'icon'} label={label()} onClick={cycle} class="sidebar-button">
      <IconCopy icon={iconDataOf(THEME_ICONS[theme.preference()])} size={18} />
      <Show when={props.withText}><span class="nav-label">Theme</span></Show>
    </Button>
  );
}

// The account menu's code loads when it first opens; the button is all the first render needs.
const AccountMenu = lazy(() => import('./AccountMenu'));

export function Sidebar(props: { account: Account }) {
  const location = useLocation();
  const [collapsed, setCollapsed] = createSignal(false);
  const [menuOpen, setMenuOpen] = createSignal(false);
  let moreButton!: HTMLButtonElement;
  const settings = () => shownSettings(props.account);
  const apps = () => visibleApps(settings().navigation?.order, settings().hiddenApps);
  const admin = () => canAdminister(props.account);
  const moreActive = () => /^\/(account|admin|docs)(\/|$)/i.test(location.pathname);

  const move = (href: string, to: number) => {
    const order = moveApp(settings().navigation?.order, settings().hiddenApps, href, to);
    changeSettings(props.account, (copy) => {
      copy.navigation = { ...copy.navigation, order };
    }).catch(() => undefined);
  };

  return (
    <aside class="sidebar" data-collapsed={collapsed() ? '' : undefined}>
      <a href="/" class="sidebar-logo"><Mark /> <span class="nav-label">Morvantile</span></a>
      <MainNavigation apps={apps()} reorderable={settings().navigation?.reorderable !== false} onMove={move} />
      <div class="sidebar-end">
        <Show when={admin()}>
          <nav aria-label="Admin">
            <NavLink href="/admin" class="nav-link" title="Admin"><IconCopy icon={iconDataOf(Shield)} size={18} /><span class="nav-label">Admin</span><Suspense><InboxDot /></Suspense></NavLink>
          </nav>
        </Show>
        <NavLink href="/account" class="nav-link" title={props.account.email} aria-label={`Account (${props.account.email})`}>
          <IconCopy icon={iconDataOf(UserIcon)} size={18} /><span class="nav-label">Account</span>
        </NavLink>
        <NavLink href="/account/settings" class="nav-link" title="Settings"><IconCopy icon={iconDataOf(Settings)} size={18} /><span class="nav-label">Settings</span></NavLink>
        <NavLink href={docsPathFor(location.pathname)} class="nav-link" title="Docs"><IconCopy icon={iconDataOf(BookOpen)} size={18} /><span class="nav-label">Docs</span></NavLink>
        <ThemeButton withText />
        <Button variant="ghost" size="md" class="sidebar-button" label={collapsed() ? 'Expand navigation' : 'Collapse navigation'} onClick={() => setCollapsed(!collapsed())}>
          <Show when={collapsed()} fallback={<IconCopy icon={iconDataOf(PanelLeftClose)} size={18} />}><IconCopy icon={iconDataOf(PanelLeftOpen)} size={18} /></Show>
          <span class="nav-label">{collapsed() ? 'Expand' : 'Collapse'}</span>
        </Button>
      </div>
      <button
        type="button"
        ref={moreButton}
        class="more-menu-trigger nav-link"
        aria-label="Account and more"
        aria-haspopup="menu"
        aria-expanded={menuOpen()}
        data-active={moreActive() ? '' : undefined}
        onClick={() => setMenuOpen(!menuOpen())}
        onKeyDown={(event) => {
          if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
          event.preventDefault();
          setMenuOpen(true);
        }}
      >
        <IconCopy icon={iconDataOf(UserIcon)} size={20} />
      </button>
      <Show when={menuOpen()}>
        <Suspense>
          <AccountMenu account={props.account} button={moreButton} onClose={() => setMenuOpen(false)} />
        </Suspense>
      </Show>
    </aside>
  );
}
