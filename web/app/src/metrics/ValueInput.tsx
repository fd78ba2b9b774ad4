import { Switch } from '@kobalte/core/switch';
import { createSignal, For, Match, Switch as Choose, createUniqueId } from 'solid-js';
import { FIELD_ERROR_ATTRIBUTE } from '../ui/form/collect-problems';
import { Field } from '../ui/form/Field';
import { NumberField } from '../ui/form/NumberField';
import { LIKERT_ANSWERS, valueRange, type Metric, type MetricValue } from './metric-values';

/** "Value ({symbol, else unit name})". */
export const valueLabel = (metric: Metric) => `Value (${metric.unit.symbol || metric.unit.name})`;

function DurationInput(props: { metric: Metric; value?: number; onChange: (value: number | undefined) => void; error?: string }) {
  // The unit's value as seconds, split into hours, minutes and seconds.
  const seconds = () => (props.value === undefined ? undefined : Math.round(props.value * props.metric.unit.factor + props.metric.unit.offset));
  const [parts, setParts] = createSignal({
    h: seconds() === undefined ? null : Math.floor(seconds()! / 3600),
    m: seconds() === undefined ? null : Math.floor((seconds()! % 3600) / 60),
    s: seconds() === undefined ? null : seconds()! % 60,
  });
  const update = (part: 'h' | 'm' | 's', value: number | null) => {
    const next = { ...parts(), [part]: value };
    setParts(next);
    if (next.h === null && next.m === null && next.s === null) return props.onChange(undefined);
    const total = (next.h ?? 0) * 3600 + (next.m ?? 0) * 60 + (next.s ?? 0);
    props.onChange((total - props.metric.unit.offset) / props.metric.unit.factor);
  };
  const id = createUniqueId();
  return (
    <fieldset class="field duration-input" aria-describedby={`${id}-err`}>
      <legend class="field-label">{valueLabel(props.metric)} <span aria-hidden="true">*</span></legend>
      <div class="row-wrap">
        <NumberField label="Hours" min={0} value={parts().h} onValue={(v) => update('h', v)} />
        <NumberField label="Minutes" min={0} value={parts().m} onValue={(v) => update('m', v)} />
        <NumberField label="Seconds" min={0} value={parts().s} onValue={(v) => update('s', v)} />
      </div>
      <p id={`${id}-err`} class="field-error" {...{ [FIELD_ERROR_ATTRIBUTE]: '' }}>{props.error ?? ''}</p>
    </fieldset>
  );
}

/** The entry of one value in the metric's unit: a switch, five answers, hours to seconds, or a number. */
export function ValueInput(props: {
  metric: Metric;
  value: MetricValue | undefined;
  onChange: (value: MetricValue | undefined) => void;
  error?: string;
}) {
  const range = () => valueRange(props.metric.unit);
  const id = createUniqueId();
  return (
    <Choose fallback={
      <NumberField label={valueLabel(props.metric)} required error={props.error} min={range().min} max={range().max}
        value={typeof props.value === 'number' ? props.value : null} onValue={(v) => props.onChange(v ?? undefined)} />
    }>
      <Match when={props.metric.unit.kind === 'boolean'}>
        <Field label={props.metric.name} hiddenLabel error={props.error}>
          {() => (
            <Switch class="switch" checked={props.value === true} onChange={(checked) => props.onChange(checked)}>
              <Switch.Input class="visually-hidden" />
              <Switch.Control class="switch-control"><Switch.Thumb class="switch-thumb" /></Switch.Control>
              <Switch.Label>{props.metric.name}</Switch.Label>
            </Switch>
          )}
        </Field>
      </Match>
      <Match when={props.metric.unit.kind === 'likert'}>
        <fieldset class="field likert-input" aria-describedby={`${id}-err`}>
          <legend class="field-label">{props.metric.statement || 'Your answer'}</legend>
          <div class="row-wrap" role="radiogroup">
            <For each={LIKERT_ANSWERS}>
              {(answer, index) => (
                <label class="likert-answer">
                  <input type="radio" name={`likert-${id}`} value={index()} checked={props.value === index()}
                    onChange={() => props.onChange(index())} />
                  {answer}
                </label>
              )}
            </For>
          </div>
          <p id={`${id}-err`} class="field-error" {...{ [FIELD_ERROR_ATTRIBUTE]: '' }}>{props.error ?? ''}</p>
        </fieldset>
      </Match>
      <Match when={props.metric.unit.kind === 'duration'}>
        <DurationInput metric={props.metric} value={typeof props.value === 'number' ? props.value : undefined}
          onChange={props.onChange} error={props.error} />
      </Match>
    </Choose>
  );
}
