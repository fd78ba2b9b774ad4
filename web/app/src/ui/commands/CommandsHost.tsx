import { useNavigate } from '@solidjs/router';
import { createEffect, onCleanup } from 'solid-js';
import type { Account } from '../../main/session/account';
import { shownSettings } from '../../main/session/signed-in-account';
import { APP_LIST } from '../layout/app-list';
import { LoadedOnFirstOpen } from '../page/LoadedOnFirstOpen';
import { appCommands } from './app-commands';
import { commandRegistry, keyDispatcher } from './app-registry';
import { readKeyboardSettings } from './keyboard-settings';
import { requestSearch } from './search-requests';
import { SequenceHint } from './SequenceHint';
import { openShortcutsDialog, shortcutsDialogOpen } from './shortcuts-dialog-state';
import { TEXT_EDITING_COMMANDS } from './text-editing-keymap';
import './commands.css';

/**
 * Mounted by the app layout: registers the application-wide commands and the
 * shared text-editing keymap, follows the account's keyboard settings and
 * listens for keys; renders the key-sequence hint and, once first opened, the shortcuts dialog.
 */
export function CommandsHost(props: { account: Account }) {
  const navigate = useNavigate();
  onCleanup(commandRegistry.registerCommands([
    ...appCommands(APP_LIST, {
      openSearch: () => requestSearch('search'),
      openPalette: () => requestSearch('commands'),
      openHelp: openShortcutsDialog,
      navigate: (href) => navigate(href),
    }),
    ...TEXT_EDITING_COMMANDS,
  ]));
  createEffect(() => commandRegistry.applySettings(readKeyboardSettings(shownSettings(props.account).keyboard)));
  onCleanup(keyDispatcher.attach(window));
  return (
    <>
      <LoadedOnFirstOpen open={shortcutsDialogOpen()} load={() => import('./ShortcutsDialog').then((m) => m.ShortcutsDialog)} />
      <SequenceHint />
    </>
  );
}
