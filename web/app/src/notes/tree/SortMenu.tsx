import { DropdownMenu } from '@kobalte/core/dropdown-menu';
import ArrowDownUp from 'lucide-solid/icons/arrow-down-up';
import Check from 'lucide-solid/icons/check';
import { For, Show } from 'solid-js';
import type { Account } from '../../main/session/account';
import { changeSettings } from '../../main/session/signed-in-account';
import { buttonClass } from '../../ui/page/Button';
import type { TreeOrder } from './tree-types';

const ORDER_PAIRS: readonly (readonly [TreeOrder, string])[][] = [
  [['name_asc', 'File name (A to Z)'], ['name_desc', 'File name (Z to A)']],
  [['modified_desc', 'Modified time (new to old)'], ['modified_asc', 'Modified time (old to new)']],
  [['created_desc', 'Created time (new to old)'], ['created_asc', 'Created time (old to new)']],
];

/** Saves one member of the account's notes settings. */
function saveNotesSetting(account: Account, name: 'treeOrder' | 'foldersFirst', value: unknown) {
  void changeSettings(account, (copy) => {
    copy.notes = { ...((copy.notes as Record<string, unknown> | undefined) ?? {}), [name]: value };
  }).catch(() => undefined);
}

/** "Sort notes": the tree order and "Folders First", kept in the account settings. */
export function SortMenu(props: { account: Account; order: TreeOrder; foldersFirst: boolean }) {
  return (
    <DropdownMenu>
      <DropdownMenu.Trigger class={buttonClass('ghost', 'icon-sm')} aria-label="Sort notes" title="Sort notes">
        <ArrowDownUp size={16} aria-hidden="true" />
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content class="menu" aria-label="Sort notes">
          <DropdownMenu.RadioGroup value={props.order} onChange={(value) => saveNotesSetting(props.account, 'treeOrder', value)}>
            <For each={ORDER_PAIRS}>
              {(pair, index) => (
                <>
                  <Show when={index() > 0}><DropdownMenu.Separator class="menu-separator" /></Show>
                  <For each={pair}>
                    {([value, label]) => (
                      <DropdownMenu.RadioItem class="menu-item menu-check-item" value={value} closeOnSelect>
                        <DropdownMenu.ItemIndicator class="menu-indicator"><Check size={14} aria-hidden="true" /></DropdownMenu.ItemIndicator>
                        <DropdownMenu.ItemLabel>{label}</DropdownMenu.ItemLabel>
                      </DropdownMenu.RadioItem>
                    )}
                  </For>
                </>
              )}
            </For>
          </DropdownMenu.RadioGroup>
          <DropdownMenu.Separator class="menu-separator" />
          <DropdownMenu.CheckboxItem class="menu-item menu-check-item" checked={props.foldersFirst} closeOnSelect
            onChange={(checked) => saveNotesSetting(props.account, 'foldersFirst', checked)}>
            <DropdownMenu.ItemIndicator class="menu-indicator"><Check size={14} aria-hidden="true" /></DropdownMenu.ItemIndicator>
            <DropdownMenu.ItemLabel>Folders First</DropdownMenu.ItemLabel>
          </DropdownMenu.CheckboxItem>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu>
  );
}
