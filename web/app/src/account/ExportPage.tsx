import { createAsync } from '@solidjs/router';
import { createEffect, createMemo, createSignal, onCleanup, Show } from 'solid-js';
import { createOneActionAtATime } from '../lib/core/data/one-action-at-a-time';
import { refresh } from '../lib/core/data/refresh';
import { DataSection } from '../ui/data/DataSection';
import { buttonClass } from '../ui/page/Button';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { exportDownloadAddress, exportList, requestNewExport } from './account-requests';
import { pollPendingExport } from './export-polling';
import { exportStatusText, type ExportRecord } from './export-status';

const CONTENTS = [
  'Projects, metrics, fitness, flashcards, goals, schedules and timers, one file per table',
  'Notes as Markdown files in your folders, trash included',
  'Chats with every reply and branch, and your diagrams',
  'Every file in your drive, byte for byte, in its folders',
  'Your profile, settings, feedback and votes',
];

function ExportStatus(props: { exports: ExportRecord[] }) {
  const newest = () => props.exports[0];
  const pending = createMemo(() => newest()?.status === 'pending');
  const { busy, failure, run: act } = createOneActionAtATime();
  const [exhausted, setExhausted] = createSignal(false);
  const [round, setRound] = createSignal(0);

  // While the newest export is pending, read the list again by the polling schedule.
  createEffect(() => {
    round();
    if (!pending()) return;
    setExhausted(false);
    const stop = pollPendingExport({
      pending,
      reread: () => refresh('export:list'),
      exhausted: () => setExhausted(true),
    });
    onCleanup(stop);
  });

  const download = () => act(async () => location.assign(await exportDownloadAddress(newest()!.id)));
  const request = () =>
    act(async () => {
      await requestNewExport();
      await refresh('export:list');
      setRound((n) => n + 1);
    });
  const ready = () => newest()?.status === 'ready';

  return (
    <>
      <p role="status">{exportStatusText(newest())}</p>
      <div class="row-wrap">
        <Show when={ready()}>
          <button type="button" class={buttonClass('primary')} disabled={busy()} onClick={() => void download()}>Download</button>
        </Show>
        <button type="button" class={buttonClass(ready() ? 'secondary' : 'primary')} disabled={busy() || pending()}
          onClick={() => void request()}>
          {newest() ? 'Request a new export' : 'Request export'}
        </button>
        <Show when={pending() && exhausted()}>
          <button type="button" class={buttonClass('secondary')} onClick={() => setRound((n) => n + 1)}>Check again</button>
        </Show>
      </div>
      <Show when={failure()}><p role="alert" class="form-error">{failure()}</p></Show>
    </>
  );
}

/** Prepares and downloads a ZIP of everything in the account. */
export function ExportPage() {
  const exports = createAsync(() => exportList());
  return (
    <PageContainer>
      <PageHeader title="Export your data" back={{ href: '/account', label: 'Account' }}
        description="A copy of everything in your account, to keep or take elsewhere." />
      <section class="card">
        <h2>Everything in one ZIP</h2>
        <ul>{CONTENTS.map((line) => <li>{line}</li>)}</ul>
        <p class="muted">
          It is prepared in the background and kept for a week. Data is in JSON (one object per line), so other tools can read it.
        </p>
      </section>
      <DataSection what="your exports">
        <Show when={exports()}>{(list) => <ExportStatus exports={list()} />}</Show>
      </DataSection>
    </PageContainer>
  );
}
