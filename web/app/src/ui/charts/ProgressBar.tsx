import { Show } from 'solid-js';
import { progressValue } from './progress-value';
import './charts.css';

/**
 * A progress bar with an accessible label and optional value text; the meter
 * variant also exposes the percentage for its fill.
 */
export function ProgressBar(props: { value: number; max: number; label: string; valueText?: string; meter?: boolean; showText?: boolean }) {
  const progress = () => progressValue(props.value, props.max);
  return (
    <div class="progress-bar">
      <div
        class="progress-bar-track"
        role={props.meter ? 'meter' : 'progressbar'}
        aria-label={props.label}
        aria-valuemin={0}
        aria-valuemax={props.meter ? 100 : progress().maximum}
        aria-valuenow={props.meter ? Math.round(progress().percent) : progress().value}
        aria-valuetext={props.valueText}
      >
        <div class="progress-bar-fill" style={{ width: `${progress().percent}%` }} />
      </div>
      <Show when={props.showText && props.valueText}>
        <span class="muted">{props.valueText}</span>
      </Show>
    </div>
  );
}
