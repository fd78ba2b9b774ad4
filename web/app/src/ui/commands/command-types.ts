import type { GenericSchema } from 'valibot';

export type Rank = 'highest' | 'high' | 'default' | 'low';
export type CommandSource = 'key' | 'menu' | 'button' | 'palette' | 'api';

/** What a scope registration hands to its commands' conditions and runs. */
export type ScopeContext = { readOnly?: boolean; [name: string]: unknown };

export type KeySpec = {
  key: string;
  platform?: 'mac' | 'other';
  rank?: Rank;
  repeat?: boolean;
  when?: (context: ScopeContext) => boolean;
  /** The browser's own behaviour for this key is wanted: listed, never dispatched. */
  native?: boolean;
};

/** Told when a held command's key is let go, or when the hold is cancelled. */
export type Hold = { onEnd: (listener: (how: 'released' | 'cancelled') => void) => void };

export type RunInfo = {
  context: ScopeContext;
  source: CommandSource;
  args?: unknown;
  hold?: Hold;
};

export type Command = {
  id: string;
  title: string;
  category: string;
  icon?: string;
  keywords?: readonly string[];
  scope: string;
  /** Further scopes in which the command's keys also apply (for example inside a barrier). */
  alsoIn?: readonly string[];
  keys?: readonly KeySpec[];
  palette?: boolean;
  enabled?: (context: ScopeContext) => boolean;
  visible?: (context: ScopeContext) => boolean;
  mutates?: boolean;
  exclusive?: boolean;
  nativeFallback?: boolean;
  whileHeld?: boolean;
  gesture?: boolean;
  args?: GenericSchema;
  checked?: (context: ScopeContext) => boolean;
  run: (info: RunInfo) => unknown;
};

export type ScopeKind = 'app' | 'module' | 'region' | 'layer';

export type Scope = {
  id: string;
  title: string;
  parent?: string;
  kind: ScopeKind;
  text?: boolean;
  barrier?: boolean;
};

export type CustomBinding = { key: string; command: string; args?: { id: string; title: string } };

export type KeyboardSettings = {
  overrides?: Record<string, string[]>;
  custom?: CustomBinding[];
  singleKeyShortcuts?: boolean;
};
