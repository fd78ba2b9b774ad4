import { ContextMenu } from '@kobalte/core/context-menu';
import Inbox from 'lucide-solid/icons/inbox';
import Plus from 'lucide-solid/icons/plus';
import { createSignal, For, type JSX } from 'solid-js';
import { announce } from '../announce/announce';
import { readableTextColour } from '../colour/readable-text-colour';
import { ask } from '../confirm/ask';
import { AppIcon } from '../icons/app-icon';
import { APP_LIST } from '../layout/app-list';
import { Button, buttonClass, type ButtonVariant } from '../page/Button';
import { Disclosure } from '../page/Disclosure';
import { EmptyState } from '../page/EmptyState';
import { NotFoundPage } from '../page/NotFoundPage';
import { PageContainer } from '../page/PageContainer';
import { PageHeader } from '../page/PageHeader';
import { PageMessage } from '../page/PageMessage';
import { showUndo } from '../../lib/core/toasts/show-undo';
import { toastRegion } from '../../lib/core/toasts/toast-store';
import { ChartsDemo } from './ChartsDemo';
import { DataDemo } from './DataDemo';
import { GalleryForm } from './GalleryForm';
import { ShowMoreDemo } from './ShowMoreDemo';

const VARIANTS: ButtonVariant[] = ['primary', 'secondary', 'ghost', 'danger', 'plain'];
const CHIP_COLOURS = ['#ffffff', '#000000', '#3b82f6', '#777777', '#facc15', '#a855f7', '#22c55e', '#ef4444'];

function GallerySection(props: { title: string; children: JSX.Element }) {
  return (
    <section class="gallery-section">
      <h2>{props.title}</h2>
      {props.children}
    </section>
  );
}

function Demo(props: { title: string; children: JSX.Element }) {
  return (
    <div class="gallery-demo">
      <h3>{props.title}</h3>
      {props.children}
    </div>
  );
}

/** Every shared piece of the interface on one page. */
export function UiGallery() {
  const [answer, setAnswer] = createSignal('');
  const [pressed, setPressed] = createSignal(false);
  const [undone, setUndone] = createSignal(0);
  const [broken, setBroken] = createSignal(false);
  const failOnPurpose = () => {
    if (broken()) throw new Error('The gallery failed on purpose.');
    return null;
  };

  const askExample = async () => {
    const confirmed = await ask({
      title: 'Delete the note "Groceries"?', body: "This can't be undone.", confirm: 'Delete note', cancel: 'Keep note',
    });
    setAnswer(confirmed ? 'You chose to delete.' : 'You chose to keep it.');
  };

  return (
    <PageContainer>
      <PageHeader title="Interface components" back={{ href: '/admin', label: 'Admin' }} description="The shared pieces that every page is built from." />

      <GallerySection title="Actions">
        <Demo title="Buttons">
          <div class="row-wrap">
            <For each={VARIANTS}>{(variant) => <Button variant={variant}>{variant[0]!.toUpperCase() + variant.slice(1)}</Button>}</For>
            <Button disabled>Disabled</Button>
            <Button size="sm">Small</Button>
            <Button size="lg">Large</Button>
            <Button pressed={pressed()} onClick={() => setPressed(!pressed())}>{pressed() ? 'Pressed' : 'Not pressed'}</Button>
          </div>
        </Demo>
        <Demo title="Icon buttons">
          <div class="row-wrap">
            <Button size="icon-sm" label="Add a small thing"><Plus size={14} aria-hidden="true" /></Button>
            <Button size="icon" label="Add a thing"><Plus size={18} aria-hidden="true" /></Button>
            <Button size="icon-lg" variant="primary" label="Add a big thing"><Plus size={22} aria-hidden="true" /></Button>
          </div>
        </Demo>
        <Demo title="Link buttons and links">
          <div class="row-wrap">
            <a class={buttonClass('primary')} href="/">Go to the dashboard</a>
            <a class={buttonClass('secondary')} href="/docs">Open the docs</a>
            <a href="/terms">Terms</a>
          </div>
        </Demo>
        <Demo title="Toasts">
          <div class="row-wrap">
            <Button onClick={() => showUndo({ text: 'Moved "Groceries" to the trash.', undo: () => setUndone(undone() + 1) })}>Show an undo toast</Button>
            <Button onClick={() => toastRegion('undo-toast').show({ text: 'Could not restore the note.', link: { text: 'Open the trash', href: '/docs' } })}>Queue a toast with a link</Button>
            <Button onClick={() => toastRegion('app-notice').show({ text: 'A new version is ready.', action: { label: 'Update', run: () => announce('Nothing to update in the gallery.') } }, { replace: true })}>Show a notice</Button>
          </div>
          <p role="status">{undone() > 0 ? `Undone ${undone()} time${undone() === 1 ? '' : 's'}.` : ''}</p>
          <p class="muted">Press F8 to reach a toast, Escape to dismiss it.</p>
        </Demo>
        <Demo title="Confirmation dialog">
          <div class="row-wrap"><Button variant="danger" onClick={() => void askExample()}>Delete the example note</Button></div>
          <p role="status">{answer()}</p>
        </Demo>
      </GallerySection>

      <GallerySection title="Inputs">
        <GalleryForm />
      </GallerySection>

      <GallerySection title="Display">
        <Demo title="Badges and cards">
          <div class="row-wrap">
            <span class="badge">Admin</span><span class="badge">Draft</span>
          </div>
          <div class="card"><strong>A card</strong><p class="muted">Cards group related content.</p></div>
        </Demo>
        <Demo title="Readable text colour">
          <div class="row-wrap">
            <For each={CHIP_COLOURS}>
              {(colour) => <span class="chip" style={{ background: colour, color: readableTextColour(colour) }}>{colour}</span>}
            </For>
          </div>
        </Demo>
        <Demo title="Disclosure and page message">
          <Disclosure trigger="Show the details">
            <p>Hidden until the disclosure is opened.</p>
          </Disclosure>
          <PageMessage message="Couldn't load the sample." description="It failed without saying why." reference="01234567" actions={<Button>Retry</Button>} />
        </Demo>
        <Demo title="Empty states">
          <EmptyState icon={<Inbox size={24} />} message="The trash is empty." description="Things you delete stay here until you remove them for good." />
          <EmptyState variant="inline" icon={<Inbox size={16} />} message="No tags yet." />
        </Demo>
        <Demo title="Not found">
          <NotFoundPage level={2} title="Card not found" message="This card no longer exists." backHref="/admin/ui-components" backLabel="Flashcards" />
        </Demo>
        <Demo title="Data sections">
          <DataDemo />
        </Demo>
        <Demo title="Show more">
          <ShowMoreDemo />
        </Demo>
        <Demo title="Page error panel">
          <div class="row-wrap"><Button onClick={() => setBroken(true)}>Fail this page</Button></div>
          {failOnPurpose()}
        </Demo>
        <Demo title="Context menu">
          <ContextMenu>
            <ContextMenu.Trigger class="card" tabindex="0">Right-click here or press the menu key</ContextMenu.Trigger>
            <ContextMenu.Portal>
              <ContextMenu.Content class="menu">
                <ContextMenu.Item class="menu-item" onSelect={() => announce('Renamed')}>Rename</ContextMenu.Item>
                <ContextMenu.Item class="menu-item" onSelect={() => announce('Moved to the trash')}>Move to trash</ContextMenu.Item>
              </ContextMenu.Content>
            </ContextMenu.Portal>
          </ContextMenu>
        </Demo>
      </GallerySection>

      <GallerySection title="Charts">
        <ChartsDemo />
      </GallerySection>

      <GallerySection title="Foundations">
        <Demo title="Typography">
          <p class="display">Display heading</p>
          <p><strong>Strong text</strong>, normal text, <span class="muted">muted text</span> and <span class="mono">fixed-width text</span>.</p>
        </Demo>
        <Demo title="Icons">
          <div class="row-wrap">
            <For each={APP_LIST}>{(app) => <span title={app.icon}><AppIcon name={app.icon} size={22} /></span>}</For>
          </div>
        </Demo>
      </GallerySection>
    </PageContainer>
  );
}
