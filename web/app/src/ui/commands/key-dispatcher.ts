import { createSignal } from 'solid-js';
import type { ActiveBinding } from './active-bindings';
import { displayStroke } from './binding-display';
import { parseStroke, strokeText } from './binding-notation';
import type { ScopeContext } from './command-types';
import type { CommandRegistry, ScopeEntry } from './command-registry';
import { elementClaims, isTypingTarget } from './key-ownership';
import { modifierOfKey, strokeCandidates } from './key-strokes';

export const SEQUENCE_TIMEOUT_MS = 3000;
export const HINT_DELAY_MS = 400;
export const LONG_PRESS_MS = 400;

export type SequenceHintEntry = { title: string; keys: string };

type Candidate = { binding: ActiveBinding; context: ScopeContext };
type Pending = { strokes: string[]; chain: ScopeEntry[]; timeout: ReturnType<typeof setTimeout>; hint: ReturnType<typeof setTimeout> };
type HoldState = {
  code: string;
  modifiers: string[];
  end: (how: 'released' | 'cancelled') => void;
};
type LongPressState = { code: string; timer: ReturnType<typeof setTimeout>; fired: boolean; fallback?: Candidate };

const strokeOf = (binding: ActiveBinding, index: number) => strokeText(binding.strokes[index]!);
const pressId = (event: KeyboardEvent) => event.code || event.key;

/**
 * Turns key presses into commands: ownership by the focused element, the
 * scope chain, sequences with their hint and time-out, long presses and holds.
 */
export class KeyDispatcher {
  private pending: Pending | null = null;
  private hold: HoldState | null = null;
  private longPress: LongPressState | null = null;
  private readonly hintEntries = createSignal<SequenceHintEntry[] | null>(null);

  constructor(private readonly registry: CommandRegistry, private readonly announce: (text: string) => void) {}

  /** The bindings that continue the pending sequence, once it has waited a moment; null otherwise. */
  hint(): SequenceHintEntry[] | null {
    return this.hintEntries[0]();
  }

  /** Listens on a window in the capture phase; returns the function that stops it. */
  attach(target: Window): () => void {
    const keydown = (event: KeyboardEvent) => {
      const origin = event.target instanceof Element ? event.target : null;
      if (origin?.closest('[data-command-editor]')) return;
      this.handleKey(event);
    };
    const keyup = (event: KeyboardEvent) => this.keyUp(event);
    const cancel = () => this.cancel();
    const hidden = () => { if (target.document.visibilityState === 'hidden') this.cancel(); };
    target.addEventListener('keydown', keydown, true);
    target.addEventListener('keyup', keyup, true);
    target.addEventListener('blur', cancel);
    target.addEventListener('pagehide', cancel);
    target.document.addEventListener('visibilitychange', hidden);
    const stopLayers = this.registry.onLayerOpen(cancel);
    return () => {
      target.removeEventListener('keydown', keydown, true);
      target.removeEventListener('keyup', keyup, true);
      target.removeEventListener('blur', cancel);
      target.removeEventListener('pagehide', cancel);
      target.document.removeEventListener('visibilitychange', hidden);
      stopLayers();
      this.cancel();
    };
  }

  /** Ends any pending sequence, long press and hold. */
  cancel(): void {
    this.endSequence();
    if (this.longPress) clearTimeout(this.longPress.timer);
    this.longPress = null;
    this.endHold('cancelled');
  }

  private swallow(event: KeyboardEvent): void {
    event.preventDefault();
    event.stopPropagation();
  }

  /** Decides one key press. Editors that keep their own content call this with the keys they hand over. */
  handleKey(event: KeyboardEvent): void {
    if (event.isComposing || event.key === 'Process') {
      this.endSequence();
      return;
    }
    const isModifier = modifierOfKey(event.key, this.registry.apple) !== null;
    if (this.pending && !isModifier) {
      this.swallow(event);
      if (!event.repeat) this.continueSequence(event);
      return;
    }
    if (event.repeat && (this.hold?.code === pressId(event) || this.longPress?.code === pressId(event))) {
      this.swallow(event);
      return;
    }
    const focused = event.target instanceof Element ? event.target : document.activeElement;
    const candidates = strokeCandidates(event, this.registry.apple).filter((stroke) => !elementClaims(focused, stroke, this.registry.apple));
    if (candidates.length === 0) return;
    const chain = this.registry.scopeChain(focused);
    const table = this.registry.table();
    const singleKeys = this.registry.keyboardSettings().singleKeyShortcuts !== false;
    const typing = isTypingTarget(focused);
    for (const stroke of candidates) {
      const bucket = table.byFirstStroke.get(stroke);
      if (!bucket) continue;
      const plain = parseStroke(stroke)?.modifiers.length === 0;
      for (const entry of chain) {
        const own = bucket.filter((binding) => this.appliesIn(binding, entry.scope.id));
        if (own.length === 0) continue;
        if (own.some((binding) => binding.strokes.length > 1) && !(plain && (!singleKeys || typing))) {
          this.swallow(event);
          this.startSequence(stroke, chain);
          return;
        }
        if (this.tryBindings(event, own.filter((b) => b.strokes.length === 1), entry.context)) return;
      }
    }
  }

  private appliesIn(binding: ActiveBinding, scope: string): boolean {
    return binding.command.scope === scope || !!binding.command.alsoIn?.includes(scope);
  }

  private ready(binding: ActiveBinding, context: ScopeContext): boolean {
    if (binding.swallowOnly) return true;
    if (binding.when && !binding.when(context)) return false;
    return this.registry.isEnabled(binding.command, context, 'key');
  }

  /** Runs the first binding that may run; true when the press was taken. */
  private tryBindings(event: KeyboardEvent, bindings: ActiveBinding[], context: ScopeContext): boolean {
    for (const binding of bindings) {
      if (!this.ready(binding, context)) continue;
      this.swallow(event);
      if (binding.swallowOnly) return true;
      if (binding.long) {
        const fallback = bindings.find((other) => !other.long && !other.swallowOnly && this.ready(other, context));
        this.startLongPress(event, { binding, context }, fallback && { binding: fallback, context });
        return true;
      }
      if (binding.command.whileHeld || binding.command.gesture) {
        if (!event.repeat) this.startHold(event, { binding, context });
        return true;
      }
      if (event.repeat && !binding.repeat) return true;
      this.runBinding({ binding, context });
      return true;
    }
    return false;
  }

  private runBinding(candidate: Candidate, hold?: HoldState): void {
    this.registry.run(candidate.binding.command.id, {
      source: 'key',
      args: candidate.binding.args,
      context: candidate.context,
      hold: hold && { onEnd: (listener) => { const previous = hold.end; hold.end = (how) => { previous(how); listener(how); }; } },
    });
  }

  private startHold(event: KeyboardEvent, candidate: Candidate): void {
    this.endHold('cancelled');
    const modifiers = ['Control', 'Meta', 'Alt', 'Shift'].filter((key) => event.getModifierState?.(key));
    const hold: HoldState = { code: pressId(event), modifiers, end: () => undefined };
    this.hold = hold;
    this.runBinding(candidate, hold);
  }

  private endHold(how: 'released' | 'cancelled'): void {
    const hold = this.hold;
    this.hold = null;
    hold?.end(how);
  }

  private startLongPress(event: KeyboardEvent, long: Candidate, fallback?: Candidate): void {
    const state: LongPressState = {
      code: pressId(event),
      fallback,
      fired: false,
      timer: setTimeout(() => {
        state.fired = true;
        this.runBinding(long);
      }, LONG_PRESS_MS),
    };
    if (this.longPress) clearTimeout(this.longPress.timer);
    this.longPress = state;
  }

  private keyUp(event: KeyboardEvent): void {
    const id = pressId(event);
    const long = this.longPress;
    if (long && long.code === id) {
      clearTimeout(long.timer);
      this.longPress = null;
      if (!long.fired && long.fallback) this.runBinding(long.fallback);
    }
    const hold = this.hold;
    if (hold) {
      if (hold.code === id) this.endHold('released');
      else if (hold.modifiers.includes(event.key)) this.endHold('cancelled');
    }
  }

  private continuing(strokes: string[], chain: ScopeEntry[]): Candidate[] {
    const bucket = this.registry.table().byFirstStroke.get(strokes[0]!) ?? [];
    const found: Candidate[] = [];
    for (const entry of chain) {
      for (const binding of bucket) {
        if (!this.appliesIn(binding, entry.scope.id) || binding.strokes.length < strokes.length) continue;
        if (strokes.every((stroke, i) => strokeOf(binding, i) === stroke)) found.push({ binding, context: entry.context });
      }
    }
    return found;
  }

  private startSequence(stroke: string, chain: ScopeEntry[]): void {
    this.endSequence();
    this.waitFor([stroke], chain);
  }

  private waitFor(strokes: string[], chain: ScopeEntry[]): void {
    const pending: Pending = {
      strokes,
      chain,
      timeout: setTimeout(() => this.endSequence(), SEQUENCE_TIMEOUT_MS),
      hint: setTimeout(() => this.showHint(pending), HINT_DELAY_MS),
    };
    this.pending = pending;
  }

  private showHint(pending: Pending): void {
    const next = pending.strokes.length;
    const entries = this.continuing(pending.strokes, pending.chain)
      .filter((c) => c.binding.strokes.length > next && !c.binding.swallowOnly)
      .map((c) => ({ title: c.binding.command.title, keys: displayStroke(c.binding.strokes[next]!, this.registry.apple) }));
    this.hintEntries[1](entries);
  }

  private endSequence(): void {
    if (!this.pending) return;
    clearTimeout(this.pending.timeout);
    clearTimeout(this.pending.hint);
    this.pending = null;
    this.hintEntries[1](null);
  }

  private continueSequence(event: KeyboardEvent): void {
    const pending = this.pending!;
    for (const stroke of strokeCandidates(event, this.registry.apple)) {
      const strokes = [...pending.strokes, stroke];
      const found = this.continuing(strokes, pending.chain);
      const complete = found.find((c) => c.binding.strokes.length === strokes.length);
      if (complete) {
        this.endSequence();
        if (complete.binding.swallowOnly) return;
        if (this.ready(complete.binding, complete.context)) this.runBinding(complete);
        else this.announce(`${complete.binding.command.title} isn't available`);
        return;
      }
      if (found.length > 0) {
        this.endSequence();
        this.waitFor(strokes, pending.chain);
        return;
      }
    }
    this.endSequence();
    if (event.key !== 'Escape') this.announce('That is not a shortcut');
  }
}
