import { columnProgress } from '../column-progress';

/** A pie filled as far as the column is along the board, red first and green last. */
export function ColumnMark(props: { index: number; count: number }) {
  const progress = () => columnProgress(props.index, props.count);
  return (
    <span class="column-mark" aria-hidden="true"
      style={{ background: `conic-gradient(${progress().colour} ${progress().fraction * 360}deg, var(--border) 0deg)` }} />
  );
}
