import * as v from 'valibot';
import { sameAsDefaults } from './active-bindings';
import type { Command, KeyboardSettings } from './command-types';

const KeyboardSettingsSchema = v.object({
  overrides: v.optional(v.record(v.string(), v.array(v.string()))),
  custom: v.optional(v.array(v.object({
    key: v.string(),
    command: v.string(),
    args: v.optional(v.object({ id: v.string(), title: v.string() })),
  }))),
  singleKeyShortcuts: v.optional(v.boolean()),
});

/** The keyboard group of the account settings; anything malformed reads as the defaults. */
export function readKeyboardSettings(group: unknown): KeyboardSettings {
  const parsed = v.safeParse(KeyboardSettingsSchema, group ?? {});
  return parsed.success ? parsed.output : {};
}

/** Sets a command's bindings; a list equal to the defaults removes the override instead. */
export function withOverride(settings: KeyboardSettings, command: Command, keys: readonly string[], apple: boolean): KeyboardSettings {
  const overrides = { ...settings.overrides };
  if (sameAsDefaults(command, keys, apple)) delete overrides[command.id];
  else overrides[command.id] = [...new Set(keys)];
  return { ...settings, overrides };
}

/** Drops overrides that say the same as their command's defaults. */
export function normaliseOverrides(settings: KeyboardSettings, commands: ReadonlyMap<string, Command>, apple: boolean): KeyboardSettings {
  const overrides: Record<string, string[]> = {};
  for (const [id, keys] of Object.entries(settings.overrides ?? {})) {
    const command = commands.get(id);
    if (!command || !sameAsDefaults(command, keys, apple)) overrides[id] = keys;
  }
  return { ...settings, overrides };
}
