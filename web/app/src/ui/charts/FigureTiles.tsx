import { For } from 'solid-js';
import './charts.css';

export type Figure = { label: string; value: string };

/** A wrapping grid of figures: a large value above a small label, two a row (four on medium screens). */
export function FigureTiles(props: { figures: Figure[]; label?: string }) {
  return (
    <ul class="figure-tiles" aria-label={props.label}>
      <For each={props.figures}>
        {(figure) => (
          <li class="figure-tile">
            <span class="figure-tile-value">{figure.value}</span>
            <span class="figure-tile-label">{figure.label}</span>
          </li>
        )}
      </For>
    </ul>
  );
}
