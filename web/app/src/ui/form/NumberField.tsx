import { batch, createSignal } from 'solid-js';
import { Field, type FieldControlProps } from './Field';
import { numberInputMode, parseTypedNumber, shownNumberText, stepNumber } from '../number-field/parse-number';

/** A number entry that accepts every locale's way of writing numbers. */
export function NumberField(props: {
  label: string;
  description?: string;
  error?: string;
  required?: boolean;
  value: number | null | undefined;
  onValue: (value: number | null) => void;
  name?: string;
  placeholder?: string;
  min?: number;
  max?: number;
  step?: number;
  disabled?: boolean;
}) {
  const [typed, setTyped] = createSignal(props.value == null ? '' : String(props.value));
  const store = (value: number | null) => {
    if (value !== (props.value ?? null)) props.onValue(value);
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.altKey || event.metaKey || event.ctrlKey) return;
    if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') return;
    event.preventDefault();
    const next = stepNumber(props.value ?? null, event.key === 'ArrowUp' ? 1 : -1, props);
    batch(() => {
      setTyped(String(next));
      store(next);
    });
  };
  return (
    <Field label={props.label} description={props.description} error={props.error} required={props.required}>
      {(control: FieldControlProps) => (
        <input
          {...control}
          class="input"
          type="text"
          name={props.name}
          placeholder={props.placeholder}
          disabled={props.disabled}
          autocomplete="off"
          inputmode={numberInputMode(props)}
          value={shownNumberText(props.value, typed())}
          onInput={(event) => {
            const text = event.currentTarget.value;
            batch(() => {
              setTyped(text);
              store(parseTypedNumber(text));
            });
          }}
          onKeyDown={onKeyDown}
        />
      )}
    </Field>
  );
}
