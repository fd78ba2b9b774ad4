import type { Account } from '../../main/session/account';
import { changeSettings } from '../../main/session/signed-in-account';
import type { KeyboardSettings } from './command-types';
import { readKeyboardSettings } from './keyboard-settings';

/**
 * Saves a change of the keyboard settings through the shared settings writer.
 * A failed save is dropped silently: the server's settings, and with them the
 * previous bindings, show again.
 */
export function saveKeyboardSettings(account: Account, change: (current: KeyboardSettings) => KeyboardSettings): Promise<void> {
  return changeSettings(account, (copy) => {
    copy.keyboard = change(readKeyboardSettings(copy.keyboard));
  }).catch(() => undefined);
}
