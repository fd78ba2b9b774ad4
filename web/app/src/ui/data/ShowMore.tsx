import { Show } from 'solid-js';
import type { CursorList } from '../../lib/core/data/cursor-list';
import { createShowMoreTrigger } from '../../lib/core/data/show-more-trigger';
import { Button } from '../page/Button';

/**
 * Loads a cursor list's next page: by itself as it nears the visible area,
 * or when pressed. Hovering or focusing it reads the next page ahead.
 */
export function ShowMore(props: { list: CursorList<unknown>; label?: string }) {
  let element: HTMLButtonElement | undefined;
  createShowMoreTrigger(() => element, props.list);
  return (
    <Show when={props.list.hasMore()}>
      <Button
        ref={(el: HTMLButtonElement) => (element = el)}
        variant="ghost"
        size="sm"
        aria-busy={props.list.pending() || undefined}
        onClick={() => props.list.loadMore()}
        onPointerEnter={() => props.list.prefetchMore()}
        onFocus={() => props.list.prefetchMore()}
      >
        {props.label ?? 'Show more'}
      </Button>
    </Show>
  );
}
