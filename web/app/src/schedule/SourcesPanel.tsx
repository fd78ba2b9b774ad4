import { createAsync } from '@solidjs/router';
import { createSignal, Show } from 'solid-js';
import { errorText } from '../lib/core/api/error-text';
import { Button } from '../ui/page/Button';
import { hiddenSources, PLANS_SOURCE, setSourceShown } from './calendar-sources';
import { createFeed, feedRead, revokeFeed } from './schedule-requests';

/** The calendar's sources, and the address desktop calendars subscribe to. */
export function SourcesPanel() {
  const feed = createAsync(() => feedRead().catch(() => undefined));
  const [address, setAddress] = createSignal('');
  const [failure, setFailure] = createSignal('');
  const [busy, setBusy] = createSignal(false);
  const act = async (work: () => Promise<void>) => {
    setBusy(true);
    setFailure('');
    try {
      await work();
    } catch (error) {
      setFailure(errorText(error));
    } finally {
      setBusy(false);
    }
  };
  return (
    <aside class="schedule-sources" aria-labelledby="sources-heading">
      <h2 id="sources-heading" class="sources-heading">Calendars</h2>
      <label class="field-inline-line">
        <input type="checkbox" checked={!hiddenSources().includes(PLANS_SOURCE.id)}
          onChange={(event) => setSourceShown(PLANS_SOURCE.id, event.currentTarget.checked)} />
        <span>{PLANS_SOURCE.label}</span>
      </label>
      <p class="muted">Syncing Google, Apple and Outlook calendars is coming.</p>
      <section class="feed-section" aria-labelledby="feed-heading">
        <h3 id="feed-heading">Subscribe from a desktop calendar</h3>
        <Show
          when={address()}
          fallback={
            <p class="muted">
              {feed()?.active
                ? 'Your plans have a private calendar address. Make a new one if you lost it; the old one stops working.'
                : 'Get a private address that calendar apps can subscribe to.'}
            </p>
          }
        >
          <p class="muted">Copy this address now; it is shown only once. Anyone with it can read your plans.</p>
          <input class="input mono" readOnly value={address()} aria-label="Calendar address" onFocus={(event) => event.currentTarget.select()} />
        </Show>
        <div class="row-wrap">
          <Button size="sm" disabled={busy()} onClick={() => void act(async () => { setAddress((await createFeed()).url); })}>
            {feed()?.active ? 'New address' : 'Get address'}
          </Button>
          <Show when={feed()?.active}>
            <Button size="sm" variant="ghost" disabled={busy()} onClick={() => void act(async () => { await revokeFeed(); setAddress(''); })}>
              Stop sharing
            </Button>
          </Show>
        </div>
        <Show when={failure()}><p class="form-error" role="alert">{failure()}</p></Show>
      </section>
    </aside>
  );
}
