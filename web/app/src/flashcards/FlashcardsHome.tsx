import * as Play from 'lucide-solid/icons/play';
import { A, createAsync } from '@solidjs/router';
import { For, Show } from 'solid-js';
import { SetGoalButton } from '../goals/SetGoalButton';
import { Chart } from '../ui/charts/Chart';
import { FigureTiles } from '../ui/charts/FigureTiles';
import { DataSection } from '../ui/data/DataSection';
import { iconDataOf, IconCopy } from '../ui/icons/icon-copy';
import { buttonClass } from '../ui/page/Button';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import type { StudyStats } from './card-types';
import { studyStats } from './flashcard-requests';
import './flashcards.css';

const PLAY = iconDataOf(Play);
const grouping = new Intl.NumberFormat('en-US');

function StudyOption(props: { title: string; description: string; href: string }) {
  return (
    <li>
      <A class="study-option" href={props.href}>
        <span class="study-option-text">
          <strong>{props.title}</strong>
          <span class="muted">{props.description}</span>
        </span>
        <span class={buttonClass('secondary', 'sm')}><IconCopy icon={PLAY} size={14} /> Start</span>
      </A>
    </li>
  );
}

function StudyOptions() {
  const stats = createAsync(() => studyStats());
  const dueTags = () => (stats()?.tags ?? []).filter((tag) => tag.due > 0).slice(0, 2);
  return (
    <Show when={stats()}>
      {(s) => (
        <>
          <ul class="study-options">
            <StudyOption title="Required" description={`${grouping.format(s().dueNow)} due · ${grouping.format(s().newCards)} new`} href="/flashcards/review" />
            <For each={dueTags()}>
              {(tag) => (
                <StudyOption title={tag.name} description={`${grouping.format(tag.due)} due of ${grouping.format(tag.cards)} cards`}
                  href={`/flashcards/review?tag=${encodeURIComponent(tag.tagId)}`} />
              )}
            </For>
            <StudyOption title="Grind" description="Drill the queue without touching due dates" href="/flashcards/review?grind=1" />
          </ul>
          <Show when={dueTags().length === 0}>
            <p class="muted">No tagged cards are due. Tag cards to study by topic.</p>
          </Show>
        </>
      )}
    </Show>
  );
}

function summaryFigures(stats: StudyStats) {
  return [
    { label: 'cards', value: grouping.format(stats.cardsTotal) },
    { label: 'due now', value: grouping.format(stats.dueNow) },
    { label: 'new', value: grouping.format(stats.newCards) },
    { label: 'reviews today', value: grouping.format(stats.reviewsToday) },
    { label: 'reviews, 30 days', value: grouping.format(stats.reviews30d) },
    { label: 'accuracy, 30 days', value: stats.accuracy30d === null ? '—' : `${Math.round(stats.accuracy30d * 100)}%` },
    { label: 'grind reviews, 30 days', value: grouping.format(stats.grindReviews30d) },
  ];
}

function Statistics() {
  const stats = createAsync(() => studyStats());
  return (
    <Show when={stats()}>
      {(s) => (
        <>
          <section class="flashcards-box" aria-labelledby="last-30-days">
            <h2 id="last-30-days">Last 30 days</h2>
            <Chart
              data={{
                labels: s().perDay.map((day) => day.date.slice(5)),
                series: [{ name: 'Reviews', kind: 'line', values: s().perDay.map((day) => day.reviews) }],
              }}
              options={{ label: 'Reviews per day, last 30 days', height: 180, motion: 'subtle', yMin: 0 }}
            />
          </section>
          <section class="flashcards-section" aria-labelledby="flashcards-summary">
            <h2 id="flashcards-summary">Summary</h2>
            <FigureTiles figures={summaryFigures(s())} />
          </section>
        </>
      )}
    </Show>
  );
}

/** The flashcards home page: study options, the chart of reviews per day and the summary figures. */
export function FlashcardsHome() {
  return (
    <PageContainer>
      <PageHeader
        title="Flashcards"
        actions={
          <>
            <A class={buttonClass('primary')} href="/flashcards/review">Study</A>
            <A class={buttonClass('secondary')} href="/flashcards/create">New card</A>
            <A class={buttonClass('secondary')} href="/flashcards/database">Database</A>
          </>
        }
      />
      <section class="flashcards-section" aria-labelledby="flashcards-study">
        <div class="row-wrap flashcards-section-title">
          <h2 id="flashcards-study">Study</h2>
          <SetGoalButton lookup={{ source: 'review', untagged: true }} prefill={{ source: 'review', measure: 'count', period: 'day' }}
            label="Set a study goal" viewLabel="View the study goal" />
        </div>
        <DataSection what="study options">
          <StudyOptions />
        </DataSection>
      </section>
      <DataSection what="flashcard stats">
        <Statistics />
      </DataSection>
    </PageContainer>
  );
}
