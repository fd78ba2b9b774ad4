import { createSignal } from 'solid-js';
import * as v from 'valibot';
import { buildBindings, type ActiveBinding, type BindingTable } from './active-bindings';
import { ariaKeyShortcuts, displayBinding } from './binding-display';
import type { Command, CommandSource, Hold, KeyboardSettings, Scope, ScopeContext } from './command-types';
import { isApplePlatform } from './platform';

export type ScopeEntry = { scope: Scope; context: ScopeContext };

type Registration = { scope: string; context: ScopeContext };

const MODAL_DIALOG = '[role="dialog"][aria-modal="true"], [role="alertdialog"]';

/**
 * The one registry of commands and scopes. Pages register their scopes and
 * commands while they are shown; the bindings in force are rebuilt whenever
 * commands or the user's keyboard settings change.
 */
export class CommandRegistry {
  readonly apple: boolean;
  private readonly scopes = new Map<string, Scope>();
  private readonly commandList: Command[] = [];
  private readonly modules: Registration[] = [];
  private readonly regions = new Map<Element, Registration>();
  private readonly primaryRegions: Element[] = [];
  private readonly layers: Element[] = [];
  private readonly running = new Set<string>();
  private readonly layerListeners = new Set<() => void>();
  private settings: KeyboardSettings = {};
  private built: BindingTable | null = null;
  private readonly changed = createSignal(0, { equals: false });

  constructor(options: { apple?: boolean } = {}) {
    this.apple = options.apple ?? isApplePlatform();
    this.defineScope({ id: 'app', title: 'Everywhere', kind: 'app' });
    this.defineScope({ id: 'layer', title: 'Dialog', kind: 'layer' });
  }

  private touch(): void {
    this.built = null;
    this.changed[1](0);
  }

  /** Reading this makes a reactive computation follow registry changes. */
  track(): void {
    this.changed[0]();
  }

  defineScope(scope: Scope): () => void {
    this.scopes.set(scope.id, scope);
    return () => {
      if (this.scopes.get(scope.id) === scope) this.scopes.delete(scope.id);
    };
  }

  scope(id: string): Scope | undefined {
    return this.scopes.get(id);
  }

  registerCommands(commands: readonly Command[]): () => void {
    this.commandList.push(...commands);
    this.touch();
    return () => {
      for (const command of commands) {
        const at = this.commandList.indexOf(command);
        if (at >= 0) this.commandList.splice(at, 1);
      }
      this.touch();
    };
  }

  /** Makes a module scope active with its context until the returned function is called. */
  registerModule(scope: string, context: ScopeContext = {}): () => void {
    const registration = { scope, context };
    this.modules.push(registration);
    this.touch();
    return () => {
      const at = this.modules.indexOf(registration);
      if (at >= 0) this.modules.splice(at, 1);
      this.touch();
    };
  }

  /** Marks an element as a region of a scope; the primary region serves focus on the body or `main`. */
  registerRegion(element: Element, scope: string, options: { primary?: boolean; context?: ScopeContext } = {}): () => void {
    this.regions.set(element, { scope, context: options.context ?? {} });
    element.setAttribute('data-command-region', scope);
    if (this.scopes.get(scope)?.text) element.setAttribute('data-command-text', '');
    if (options.primary) this.primaryRegions.push(element);
    this.touch();
    return () => {
      this.regions.delete(element);
      element.removeAttribute('data-command-region');
      element.removeAttribute('data-command-text');
      const at = this.primaryRegions.indexOf(element);
      if (at >= 0) this.primaryRegions.splice(at, 1);
      this.touch();
    };
  }

  /** Opens a dialog layer: while it is open only the dialog's regions and the layer take keys. */
  openLayer(element: Element): () => void {
    this.layers.push(element);
    for (const listener of this.layerListeners) listener();
    return () => {
      const at = this.layers.indexOf(element);
      if (at >= 0) this.layers.splice(at, 1);
    };
  }

  onLayerOpen(listener: () => void): () => void {
    this.layerListeners.add(listener);
    return () => this.layerListeners.delete(listener);
  }

  applySettings(settings: KeyboardSettings): void {
    this.settings = settings;
    this.touch();
  }

  keyboardSettings(): KeyboardSettings {
    this.track();
    return this.settings;
  }

  commands(): readonly Command[] {
    this.track();
    return this.commandList;
  }

  command(id: string): Command | undefined {
    this.track();
    for (let i = this.commandList.length - 1; i >= 0; i--) if (this.commandList[i]!.id === id) return this.commandList[i];
    return undefined;
  }

  table(): BindingTable {
    this.track();
    if (!this.built) {
      const latest = new Map<string, Command>();
      for (const command of this.commandList) latest.set(command.id, command);
      this.built = buildBindings(latest.values(), this.settings, this.apple);
    }
    return this.built;
  }

  private regionsAround(start: Element | null, within: Element | null): ScopeEntry[] {
    const chain: ScopeEntry[] = [];
    let element = start?.closest('[data-command-region]') ?? null;
    while (element && (!within || within.contains(element))) {
      const registration = this.regions.get(element);
      let scope = registration && this.scopes.get(registration.scope);
      let barrier = false;
      while (scope && !chain.some((entry) => entry.scope.id === scope!.id)) {
        chain.push({ scope, context: registration!.context });
        if (scope.barrier) { barrier = true; break; }
        const parent = scope.parent ? this.scopes.get(scope.parent) : undefined;
        scope = parent?.kind === 'region' ? parent : undefined;
      }
      if (barrier) break;
      element = element.parentElement?.closest('[data-command-region]') ?? null;
    }
    return chain;
  }

  /** The scopes that take a key press with focus on an element, innermost first. */
  scopeChain(focused: Element | null): ScopeEntry[] {
    // Modal dialogs that do not open a layer themselves still shut out the page behind them.
    const layer = this.layers[this.layers.length - 1] ?? focused?.closest(MODAL_DIALOG) ?? undefined;
    if (layer) {
      const inside = focused && layer.contains(focused) ? this.regionsAround(focused, layer) : [];
      return [...inside, { scope: this.scopes.get('layer')!, context: {} }];
    }
    const onPage = !focused || focused === document.body || focused.matches('main') || focused === document.documentElement;
    const start = onPage ? this.primaryRegions[this.primaryRegions.length - 1] ?? null : focused;
    const chain = this.regionsAround(start, null);
    for (let i = this.modules.length - 1; i >= 0; i--) {
      const registration = this.modules[i]!;
      const scope = this.scopes.get(registration.scope);
      if (scope && !chain.some((entry) => entry.scope.id === scope.id)) chain.push({ scope, context: registration.context });
    }
    chain.push({ scope: this.scopes.get('app')!, context: {} });
    return chain;
  }

  /** The context a command sees when run outside a key press: its scope's newest registration. */
  contextOf(scope: string): ScopeContext {
    for (let i = this.modules.length - 1; i >= 0; i--) if (this.modules[i]!.scope === scope) return this.modules[i]!.context;
    for (const registration of [...this.regions.values()].reverse()) if (registration.scope === scope) return registration.context;
    return {};
  }

  isEnabled(command: Command, context: ScopeContext, source: CommandSource = 'key'): boolean {
    if (command.visible && !command.visible(context)) return false;
    if (command.enabled && !command.enabled(context)) return false;
    return !(command.mutates && context.readOnly && source !== 'api');
  }

  /** Runs a command; false when it is unknown, disabled, already running or its arguments do not fit. */
  run(id: string, options: { source: CommandSource; args?: unknown; context?: ScopeContext; hold?: Hold }): boolean {
    const command = this.command(id);
    if (!command) return false;
    const context = options.context ?? this.contextOf(command.scope);
    if (!this.isEnabled(command, context, options.source)) return false;
    if (command.args && !v.safeParse(command.args, options.args).success) return false;
    if (command.exclusive && this.running.has(id)) return false;
    const result = command.run({ context, source: options.source, args: options.args, hold: options.hold });
    if (command.exclusive && result instanceof Promise) {
      this.running.add(id);
      result.finally(() => this.running.delete(id)).catch(() => undefined);
    }
    return true;
  }

  /** A command's bindings in force, without the keys it only swallows. */
  bindings(id: string): ActiveBinding[] {
    return (this.table().byCommand.get(id) ?? []).filter((binding) => !binding.swallowOnly && binding.args === undefined);
  }

  /** The display texts of a command's bindings. */
  shortcuts(id: string): string[] {
    const held = !!this.command(id)?.whileHeld;
    return this.bindings(id).map((binding) => displayBinding(binding, this.apple, held));
  }

  /** A command's first shortcut as shown beside it, or an empty text when it has none. */
  shortcutText(id: string): string {
    return this.shortcuts(id)[0] ?? '';
  }

  ariaKeyShortcuts(id: string): string {
    return ariaKeyShortcuts(this.bindings(id), this.apple);
  }

  isChecked(id: string): boolean | undefined {
    const command = this.command(id);
    return command?.checked?.(this.contextOf(command.scope));
  }

  commandEnabled(id: string): boolean {
    const command = this.command(id);
    return !!command && this.isEnabled(command, this.contextOf(command.scope), 'menu');
  }

  /** Whether two scopes can be active together: one lies inside the other, or either is everywhere. */
  scopesOverlap(a: string, b: string): boolean {
    const ancestors = (id: string) => {
      const found = new Set<string>(['app']);
      for (let scope = this.scopes.get(id); scope && !found.has(scope.id); scope = scope.parent ? this.scopes.get(scope.parent) : undefined) found.add(scope.id);
      return found;
    };
    return ancestors(a).has(b) || ancestors(b).has(a);
  }
}
