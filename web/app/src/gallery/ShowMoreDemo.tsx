import { createSignal, For, Show } from 'solid-js';
import { createCursorList } from '../lib/core/data/cursor-list';
import { DataSection } from '../ui/data/DataSection';
import { ShowMore } from '../ui/data/ShowMore';
import { Button } from '../ui/page/Button';

const ITEMS = Array.from({ length: 45 }, (_, i) => `Example item ${i + 1}`);
const PAGE = 20;

async function readExamplePage(_args: Record<string, never>, cursor: string | undefined) {
  await new Promise((resolve) => setTimeout(resolve, 250));
  const start = cursor ? Number(cursor) : 0;
  const next = start + PAGE;
  return { items: ITEMS.slice(start, next), nextCursor: next < ITEMS.length ? String(next) : null };
}

function ExampleList() {
  const list = createCursorList(readExamplePage, () => ({}));
  return (
    <div class="form-section-fields">
      <ul class="example-list"><For each={list.items()}>{(item) => <li>{item}</li>}</For></ul>
      <ShowMore list={list} />
      <p role="status">{list.items().length} of {ITEMS.length} shown</p>
    </div>
  );
}

/** A cursor list with "Show more", which also loads by itself as it nears the window's edge. */
export function ShowMoreDemo() {
  const [open, setOpen] = createSignal(false);
  return (
    <Show when={open()} fallback={<div class="row-wrap"><Button onClick={() => setOpen(true)}>Open the example list</Button></div>}>
      <DataSection what="the example list">
        <ExampleList />
      </DataSection>
    </Show>
  );
}
