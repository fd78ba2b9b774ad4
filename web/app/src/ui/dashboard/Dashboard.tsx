import * as Plus from 'lucide-solid/icons/plus';
import * as SettingsIcon from 'lucide-solid/icons/settings';
import * as X from 'lucide-solid/icons/x';
import { createSignal, For, lazy, Show, Suspense } from 'solid-js';
import { Dynamic } from 'solid-js/web';
import type { Account } from '../../main/session/account';
import { changeSettings, shownSettings } from '../../main/session/signed-in-account';
import { AppIcon } from '../icons/app-icon';
import { iconDataOf, IconCopy } from '../icons/icon-copy';
import { createDragClickGuard } from '../sortable/drag-click-guard';
import { createSortableEntries } from '../sortable/sortable-entries';
import type { AppEntry } from '../layout/app-list';
import { Button } from '../page/Button';
import { EmptyState } from '../page/EmptyState';
import { LoadedOnFirstOpen } from '../page/LoadedOnFirstOpen';
import { PageContainer } from '../page/PageContainer';
import { addableTiles, dashboardTiles, moveTile } from './dashboard-tiles';
import { TILE_BODIES } from './tile-bodies';

// Dragging's code loads when reordering starts.
const SortableElements = lazy(() => import('../sortable/SortableElements'));

function Tile(props: { entry: AppEntry; editing: boolean; register: (id: string, element: HTMLElement) => void; onRemove: () => void }) {
  return (
    <li class="tile" classList={{ editing: props.editing }} ref={(item) => props.register(props.entry.href, item)}>
      <a href={props.entry.href} class="tile-link" draggable={false}>
        <span class="tile-label"><AppIcon name={props.entry.icon} /> {props.entry.label}</span>
        <span class="tile-description">{props.entry.description}</span>
        <Show when={TILE_BODIES[props.entry.href]}>{(Body) => <Suspense><Dynamic component={Body()} /></Suspense>}</Show>
      </a>
      <Show when={props.editing}>
        <Button class="tile-remove" variant="ghost" size="icon-sm" label={`Remove ${props.entry.label} from the dashboard`} onClick={props.onRemove}>
          <IconCopy icon={iconDataOf(X)} size={16} />
        </Button>
      </Show>
    </li>
  );
}

export function Dashboard(props: { account: Account }) {
  const [editing, setEditing] = createSignal(false);
  const [adding, setAdding] = createSignal(false);
  const settings = () => shownSettings(props.account);
  const stored = () => settings().dashboard?.tiles;
  const tiles = () => dashboardTiles(stored());
  const reorderable = () => editing() && settings().dashboard?.reorderable !== false;

  const write = (next: string[]) =>
    changeSettings(props.account, (copy) => {
      copy.dashboard = { ...copy.dashboard, tiles: next };
    }).catch(() => undefined);
  const remove = (href: string) => write(tiles().map((t) => t.href).filter((h) => h !== href));
  const add = (href: string) => write([...tiles().map((t) => t.href), href]);
  const clickGuard = createDragClickGuard();
  const sortable = createSortableEntries(() => tiles().map((t) => t.href));
  let list!: HTMLUListElement;
  const customize = () => (
    <Button onClick={() => setEditing(true)}><IconCopy icon={iconDataOf(SettingsIcon)} size={16} /> Customize dashboard</Button>
  );

  return (
    <PageContainer>
      <div class="page-title-row">
        <h1 class="page-title">Modules</h1>
        <Show when={editing()} fallback={customize()}>
          <Button variant="primary" onClick={() => setEditing(false)}>Done</Button>
        </Show>
      </div>
      <Show
        when={tiles().length > 0 || editing()}
        fallback={<EmptyState message="Nothing on your dashboard." description="Add the modules you use most." action={customize()} />}
      >
        <ul class="tiles" ref={(element) => { list = element; clickGuard.attach(element); }}>
          <For each={tiles()}>
            {(entry) => <Tile entry={entry} editing={editing()} register={sortable.register} onRemove={() => remove(entry.href)} />}
          </For>
          <Show when={editing() && addableTiles(stored()).length > 0}>
            <li><button type="button" class="tile-add" onClick={() => setAdding(true)}><IconCopy icon={iconDataOf(Plus)} size={18} /> Add to dashboard</button></li>
          </Show>
        </ul>
        <Show when={reorderable()}>
          <Suspense>
            <SortableElements list={list} entries={sortable.entries()} onDragEnded={clickGuard.dragEnded}
              onDrop={(moved, onto) => write(moveTile(stored(), moved, tiles().findIndex((t) => t.href === onto)))} />
          </Suspense>
        </Show>
      </Show>
      <LoadedOnFirstOpen
        open={adding()}
        load={() => import('./AddTileDialog').then((m) => () => (
          <m.AddTileDialog open={adding()} onOpenChange={setAdding} choices={addableTiles(stored())} onChoose={add} />
        ))}
      />
    </PageContainer>
  );
}
