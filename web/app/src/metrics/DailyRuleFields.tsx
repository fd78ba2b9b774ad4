import { Switch } from '@kobalte/core/switch';
import { For, Show } from 'solid-js';
import { Field } from '../ui/form/Field';
import { DAILY_RULE_LABELS, rulesFor, type DailyRule, type UnitKind } from './metric-values';

/** "Allow multiple entries per day" and, while it is on, "How a day adds up". */
export function DailyRuleFields(props: {
  kind: UnitKind;
  several: boolean;
  rule: DailyRule;
  onSeveral: (several: boolean) => void;
  onRule: (rule: DailyRule) => void;
  severalDescription?: string;
}) {
  return (
    <>
      <Field label="Allow multiple entries per day" hiddenLabel
        description={props.severalDescription ?? 'Off: one entry per day. On: log as often as you like and choose how a day adds up.'}>
        {() => (
          <Switch class="switch" checked={props.several} onChange={props.onSeveral}>
            <Switch.Input class="visually-hidden" />
            <Switch.Control class="switch-control"><Switch.Thumb class="switch-thumb" /></Switch.Control>
            <Switch.Label>Allow multiple entries per day</Switch.Label>
          </Switch>
        )}
      </Field>
      <Show when={props.several}>
        <Field label="How a day adds up" description="How a day with more than one entry becomes a single value in the heat map and stats.">
          {(control) => (
            <select {...control} class="input" value={props.rule} onChange={(event) => props.onRule(event.currentTarget.value as DailyRule)}>
              <For each={rulesFor(props.kind)}>{(rule) => <option value={rule} selected={rule === props.rule}>{DAILY_RULE_LABELS[rule]}</option>}</For>
            </select>
          )}
        </Field>
      </Show>
    </>
  );
}
