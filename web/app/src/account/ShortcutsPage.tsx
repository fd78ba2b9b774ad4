import { Switch } from '@kobalte/core/switch';
import { Tooltip } from '@kobalte/core/tooltip';
import { useSearchParams } from '@solidjs/router';
import { createSignal, For, Show } from 'solid-js';
import { showUndo } from '../lib/core/toasts/show-undo';
import type { Account } from '../main/session/account';
import { shownSettings } from '../main/session/signed-in-account';
import { Button } from '../ui/page/Button';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { commandRegistry } from '../ui/commands/app-registry';
import { displayBinding } from '../ui/commands/binding-display';
import { parseBinding } from '../ui/commands/binding-notation';
import type { Command, KeyboardSettings } from '../ui/commands/command-types';
import { fuzzyFilter } from '../ui/commands/fuzzy-filter';
import { readKeyboardSettings, withOverride } from '../ui/commands/keyboard-settings';
import { saveKeyboardSettings } from '../ui/commands/save-keyboard-settings';
import { ShortcutRecorder } from '../ui/commands/ShortcutRecorder';
import { commandsByCategory } from '../ui/commands/commands-by-category';

const registry = commandRegistry;
const keyTexts = (command: Command) => registry.bindings(command.id).map((binding) => binding.text);
const shownKey = (text: string) => { const b = parseBinding(text); return b ? displayBinding(b, registry.apple) : text; };

/** A key as a button that removes it, with the tooltip "Remove". */
function RemoveKey(props: { label: string; keys: string; onRemove: () => void }) {
  return (
    <Tooltip openDelay={500}>
      <Tooltip.Trigger as="button" type="button" class="btn btn-secondary btn-sm shortcut-key" aria-label={props.label} onClick={props.onRemove}>
        <kbd>{props.keys}</kbd>
      </Tooltip.Trigger>
      <Tooltip.Portal><Tooltip.Content class="tooltip">Remove</Tooltip.Content></Tooltip.Portal>
    </Tooltip>
  );
}

/** Adds a key to a command; keys it takes from other commands are removed from those. */
function addKey(settings: KeyboardSettings, command: Command, text: string, replaces: readonly Command[]): KeyboardSettings {
  let next = settings;
  for (const other of replaces) next = withOverride(next, other, keyTexts(other).filter((key) => key !== text), registry.apple);
  return withOverride(next, command, [...keyTexts(command), text], registry.apple);
}

/** `/account/shortcuts`: every command with its keys, to search, rebind and reset. */
export function ShortcutsPage(props: { account: Account }) {
  const [params, setParams] = useSearchParams();
  const leaveAssign = () => setParams({ assign: undefined, id: undefined, title: undefined });
  const settings = () => readKeyboardSettings(shownSettings(props.account).keyboard);
  const save = (change: (current: KeyboardSettings) => KeyboardSettings) => saveKeyboardSettings(props.account, change);
  const [query, setQuery] = createSignal('');
  const [recording, setRecording] = createSignal<string | null>(null);

  const commands = () => registry.commands().filter((command) => registry.command(command.id) === command);
  const filtered = () => fuzzyFilter(commands(), query(), (command) => ({
    primary: command.title,
    extra: [command.category, ...registry.shortcuts(command.id), ...(command.keywords ?? [])],
  }));
  const searching = () => query().trim() !== '';

  const assigned = () => {
    const id = params.assign, itemId = params.id, itemTitle = params.title;
    if (typeof id !== 'string' || typeof itemId !== 'string' || typeof itemTitle !== 'string') return null;
    const command = registry.command(id);
    return command ? { command, args: { id: itemId, title: itemTitle } } : null;
  };

  const resetAll = () => {
    const before = settings().overrides ?? {};
    void save((current) => ({ ...current, overrides: {} }));
    showUndo({ text: 'Every shortcut is back to its default.', undo: () => save((current) => ({ ...current, overrides: before })) });
  };

  return (
    <PageContainer>
      <PageHeader
        title="Keyboard shortcuts"
        description="Change what any key does. Your shortcuts follow your account."
        back={{ href: '/account', label: 'Account' }}
        actions={<Button onClick={resetAll}>Reset all</Button>}
      />
      <label class="field">
        <span class="field-label">Search shortcuts</span>
        <input class="input" type="search" value={query()} onInput={(event) => setQuery(event.currentTarget.value)} />
      </label>
      <Switch
        class="switch"
        checked={settings().singleKeyShortcuts !== false}
        onChange={(on) => void save((current) => ({ ...current, singleKeyShortcuts: on }))}
      >
        <Switch.Input class="visually-hidden" />
        <Switch.Control class="switch-control"><Switch.Thumb class="switch-thumb" /></Switch.Control>
        <span>
          <Switch.Label>Single-key shortcuts</Switch.Label>
          <Switch.Description class="field-hint">Sequences that start with a plain letter, such as G then H to open the dashboard.</Switch.Description>
        </span>
      </Switch>

      <Show when={assigned()}>
        {(target) => (
          <section class="shortcuts-section" aria-labelledby="assign-heading">
            <h2 id="assign-heading">{`${target().command.title}: ${target().args.title}`}</h2>
            <ShortcutRecorder
              command={target().command}
              onCancel={leaveAssign}
              onSave={(text) => {
                const { command, args } = target();
                leaveAssign();
                void save((current) => ({ ...current, custom: [...(current.custom ?? []), { key: text, command: command.id, args }] }));
              }}
            />
          </section>
        )}
      </Show>

      <Show when={(settings().custom ?? []).length > 0}>
        <section class="shortcuts-section" aria-labelledby="custom-heading">
          <h2 id="custom-heading">Custom</h2>
          <ul class="shortcut-rows">
            <For each={settings().custom}>
              {(entry, index) => (
                <li class="shortcut-row">
                  <span>{`${registry.command(entry.command)?.title ?? 'Missing'}: ${entry.args?.title ?? ''}`}</span>
                  <RemoveKey
                    label={`Remove ${shownKey(entry.key)}`}
                    keys={shownKey(entry.key)}
                    onRemove={() => void save((current) => ({ ...current, custom: (current.custom ?? []).filter((_, at) => at !== index()) }))}
                  />
                </li>
              )}
            </For>
          </ul>
        </section>
      </Show>

      <Show when={filtered().length > 0} fallback={<p class="empty-text">No shortcut matches that search.</p>}>
        <For each={commandsByCategory(filtered())}>
          {(group) => (
            <details class="shortcuts-section" open={searching() || group.category !== 'Text editing'}>
              <summary><h2 class="shortcuts-category">{group.category}</h2></summary>
              <ul class="shortcut-rows">
                <For each={group.commands}>
                  {(command) => (
                    <li class="shortcut-row" data-command={command.id}>
                      <span class="shortcut-title">{command.title}</span>
                      <span class="shortcut-scope">{registry.scope(command.scope)?.title ?? command.scope}</span>
                      <span class="shortcut-keys">
                        <For each={registry.bindings(command.id)}>
                          {(binding) => (
                            <RemoveKey
                              label={`Remove ${displayBinding(binding, registry.apple, command.whileHeld)} from ${command.title}`}
                              keys={displayBinding(binding, registry.apple, command.whileHeld)}
                              onRemove={() => void save((current) => withOverride(current, command, keyTexts(command).filter((key) => key !== binding.text), registry.apple))}
                            />
                          )}
                        </For>
                        <Button size="sm" variant="ghost" aria-label={`Add a shortcut for ${command.title}`} onClick={() => setRecording(command.id)}>Add</Button>
                        <Show when={settings().overrides?.[command.id] !== undefined}>
                          <Button size="sm" variant="ghost" onClick={() => void save((current) => {
                            const overrides = { ...current.overrides };
                            delete overrides[command.id];
                            return { ...current, overrides };
                          })}>Reset</Button>
                        </Show>
                      </span>
                      <Show when={recording() === command.id}>
                        <ShortcutRecorder
                          command={command}
                          onCancel={() => setRecording(null)}
                          onSave={(text, replaces) => {
                            setRecording(null);
                            void save((current) => addKey(current, command, text, replaces));
                          }}
                        />
                      </Show>
                    </li>
                  )}
                </For>
              </ul>
            </details>
          )}
        </For>
      </Show>
    </PageContainer>
  );
}
