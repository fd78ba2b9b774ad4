import { bindingText, canonicalBinding, parseBinding, type Binding } from './binding-notation';
import type { Command, KeyboardSettings, KeySpec, Rank } from './command-types';

/** One binding in force: a command's key after the user's settings are applied. */
export type ActiveBinding = Binding & {
  text: string;
  command: Command;
  rank: Rank;
  repeat: boolean;
  when?: KeySpec['when'];
  native: boolean;
  /** Only keeps the browser from acting on a key the command used to have. */
  swallowOnly: boolean;
  args?: unknown;
};

export type BindingTable = {
  byCommand: Map<string, ActiveBinding[]>;
  /** Bindings by first stroke, in rank order; native keys are left out. */
  byFirstStroke: Map<string, ActiveBinding[]>;
};

const RANK_ORDER: Record<Rank, number> = { highest: 0, high: 1, default: 2, low: 3 };

/** A command's default keys on this platform. */
export function defaultKeys(command: Command, apple: boolean): KeySpec[] {
  const platform = apple ? 'mac' : 'other';
  return (command.keys ?? []).filter((spec) => !spec.platform || spec.platform === platform);
}

function fromSpec(command: Command, spec: KeySpec | undefined, text: string, extra: Partial<ActiveBinding> = {}): ActiveBinding | null {
  const binding = parseBinding(text);
  if (!binding) return null;
  return {
    ...binding,
    text: bindingText(binding),
    command,
    rank: spec?.rank ?? 'default',
    repeat: spec?.repeat ?? false,
    when: spec?.when,
    native: spec?.native ?? false,
    swallowOnly: false,
    ...extra,
  };
}

const canonicalSet = (texts: readonly string[]) => new Set(texts.map((text) => canonicalBinding(text) ?? text));

/** Whether a list of binding strings says the same as the command's defaults. */
export function sameAsDefaults(command: Command, keys: readonly string[], apple: boolean): boolean {
  const wanted = canonicalSet(keys);
  const defaults = canonicalSet(defaultKeys(command, apple).map((spec) => spec.key));
  return wanted.size === defaults.size && [...wanted].every((text) => defaults.has(text));
}

/** Builds the bindings in force from the commands and the user's keyboard settings. */
export function buildBindings(commands: Iterable<Command>, settings: KeyboardSettings, apple: boolean): BindingTable {
  const byCommand = new Map<string, ActiveBinding[]>();
  const add = (binding: ActiveBinding | null) => {
    if (!binding) return;
    const list = byCommand.get(binding.command.id) ?? [];
    if (list.some((b) => b.text === binding.text && b.swallowOnly === binding.swallowOnly && b.args === binding.args)) return;
    list.push(binding);
    byCommand.set(binding.command.id, list);
  };
  const known = new Map<string, Command>();
  for (const command of commands) {
    known.set(command.id, command);
    const defaults = defaultKeys(command, apple);
    const overridden = settings.overrides?.[command.id];
    if (!overridden) {
      for (const spec of defaults) add(fromSpec(command, spec, spec.key));
      continue;
    }
    const listed = canonicalSet(overridden);
    for (const text of overridden) {
      const canonical = canonicalBinding(text);
      add(fromSpec(command, defaults.find((spec) => canonicalBinding(spec.key) === canonical), text));
    }
    if (command.nativeFallback) {
      for (const spec of defaults) {
        if (listed.has(canonicalBinding(spec.key) ?? spec.key)) continue;
        add(fromSpec(command, spec, spec.key, { swallowOnly: true, native: false }));
      }
    }
  }
  for (const entry of settings.custom ?? []) {
    const command = known.get(entry.command);
    if (command) add(fromSpec(command, undefined, entry.key, { args: entry.args }));
  }
  const byFirstStroke = new Map<string, ActiveBinding[]>();
  for (const list of byCommand.values()) {
    for (const binding of list) {
      if (binding.native) continue;
      const first = bindingText({ strokes: [binding.strokes[0]!], long: false });
      const bucket = byFirstStroke.get(first) ?? [];
      bucket.push(binding);
      byFirstStroke.set(first, bucket);
    }
  }
  for (const bucket of byFirstStroke.values()) bucket.sort((a, b) => RANK_ORDER[a.rank] - RANK_ORDER[b.rank]);
  return { byCommand, byFirstStroke };
}
