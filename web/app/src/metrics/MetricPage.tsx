import { A, createAsync } from '@solidjs/router';
import { createMemo, Show, type JSX } from 'solid-js';
import { mediumDate, timeZoneOf, todayIn, weekStartOf } from '../lib/core/time/account-time';
import { SetGoalButton } from '../goals/SetGoalButton';
import { signedInAccount } from '../main/session/signed-in-account';
import { FigureTiles, type Figure } from '../ui/charts/FigureTiles';
import { HeatMap } from '../ui/charts/HeatMap';
import { heatMapFirstDay } from '../ui/charts/heat-map-calendar';
import { DataSection } from '../ui/data/DataSection';
import { buttonClass } from '../ui/page/Button';
import { NotFoundPage } from '../ui/page/NotFoundPage';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { metricById, metricDays } from './metric-requests';
import { agoText, dayCount, daysBetween, extremes, figures, isLogged, percentText, recentAverage, streaks } from './metric-stats';
import { formatValue, isYesNo, valueRange, type DayValue, type Metric } from './metric-values';
import './metrics.css';

export const HEAT_MAP_WEEKS = 53;

function Tiles(props: { title: string; tiles: Figure[] }) {
  return (
    <section class="form-section" aria-label={props.title}>
      <h2>{props.title}</h2>
      <FigureTiles figures={props.tiles} />
    </section>
  );
}

function Statistics(props: { metric: Metric; days: DayValue[]; window: DayValue[]; today: string; windowStart: string }) {
  const yesNo = () => isYesNo(props.metric.unit.kind);
  const show = (value: number | undefined) => (value === undefined ? '—' : formatValue(value, props.metric.unit));
  const summary = createMemo((): Figure[] => {
    const days = props.days;
    const all = figures(days, yesNo());
    const first = days[0]?.day;
    const latest = days.at(-1)?.day;
    const { lowest, highest } = extremes(days);
    const streak = streaks(days, props.today);
    const tiles: Figure[] = [
      { label: 'days logged', value: all.daysLogged.toLocaleString('en-US') },
      { label: first ? `first, ${agoText(first, props.today)}` : 'first', value: first ? mediumDate(first) : '—' },
      { label: latest ? `latest, ${agoText(latest, props.today)}` : 'latest', value: latest ? mediumDate(latest) : '—' },
    ];
    if (yesNo()) {
      tiles.push({ label: 'yes', value: dayCount(all.yesDays ?? 0) }, { label: 'yes rate', value: percentText(all.yesRate) });
    } else {
      if (props.metric.unit.kind !== 'likert') tiles.push({ label: 'total', value: show(all.total) });
      tiles.push(
        { label: 'average', value: show(all.average) },
        { label: lowest ? `lowest, ${mediumDate(lowest.day)}` : 'lowest', value: show(lowest?.value) },
        { label: highest ? `highest, ${mediumDate(highest.day)}` : 'highest', value: show(highest?.value) },
      );
    }
    tiles.push({ label: 'current streak', value: dayCount(streak.current) }, { label: 'longest streak', value: dayCount(streak.longest) });
    return tiles;
  });
  const month = createMemo((): Figure[] => {
    const start = `${props.today.slice(0, 8)}01`;
    const month = figures(props.days.filter((day) => day.day >= start), yesNo());
    const tiles: Figure[] = [{ label: 'days logged', value: month.daysLogged.toLocaleString('en-US') }];
    if (yesNo()) tiles.push({ label: 'yes', value: dayCount(month.yesDays ?? 0) }, { label: 'yes rate', value: percentText(month.yesRate) });
    else tiles.push({ label: 'total', value: show(month.total) }, { label: 'average', value: show(month.average) });
    return tiles;
  });
  const trends = createMemo((): Figure[] => {
    const windowDays = daysBetween(props.windowStart, props.today) + 1;
    const tiles: Figure[] = [{ label: 'days logged', value: percentText(props.window.filter(isLogged).length / windowDays) }];
    if (!yesNo())
      tiles.push(
        { label: '7-day average', value: show(recentAverage(props.days, props.today, 7)) },
        { label: '30-day average', value: show(recentAverage(props.days, props.today, 30)) },
      );
    return tiles;
  });
  return (
    <>
      <Tiles title="Summary" tiles={summary()} />
      <Tiles title="This month" tiles={month()} />
      <Tiles title="Trends" tiles={trends()} />
    </>
  );
}

function MetricView(props: { metric: Metric }) {
  const account = createAsync(() => signedInAccount());
  const today = () => todayIn(timeZoneOf(account()));
  const start = () => heatMapFirstDay(Temporal.PlainDate.from(today()), HEAT_MAP_WEEKS, weekStartOf(account())).toString();
  const allDays = createAsync(() => metricDays(props.metric.id, {}));
  const windowDays = createAsync(() => metricDays(props.metric.id, { from: start(), to: today() }));
  const latest = () => allDays()?.days.at(-1);
  // Percent and agree–disagree units colour the heat map on their whole scale.
  const fixedRange = () => {
    if (props.metric.unit.kind !== 'percent' && props.metric.unit.kind !== 'likert') return undefined;
    const range = valueRange(props.metric.unit);
    return { min: range.min!, max: range.max! };
  };
  const base = () => `/metrics/${props.metric.id}`;
  const actions = (): JSX.Element => (
    <>
      <A href={`${base()}/log`} class={buttonClass('primary')}>Log</A>
      <SetGoalButton lookup={{ source: 'metric', metricId: props.metric.id }}
        prefill={{ source: 'metric', metricId: props.metric.id, projectId: props.metric.projectId ?? undefined }}
        label={`Set a goal for ${props.metric.name}`} viewLabel={`View the goal for ${props.metric.name}`} />
      <A href={`${base()}/logs`} class={buttonClass('secondary')}>History</A>
      <A href={`${base()}/edit`} class={buttonClass('secondary')}>Settings</A>
    </>
  );
  return (
    <PageContainer>
      <PageHeader title={props.metric.name} back={{ href: '/metrics', label: 'Metrics' }}
        badge={props.metric.archivedAt ? 'Archived' : undefined} actions={actions()} />
      <Show when={props.metric.description}><p>{props.metric.description}</p></Show>
      <Show when={props.metric.statement}>{(statement) => <p class="muted">“{statement()}”</p>}</Show>
      <DataSection what="the entries">
        <section class="metric-latest" aria-label="Latest value">
          <Show
            when={latest()}
            fallback={<p>Nothing logged yet. <A href={`${base()}/log`}>Log one</A></p>}
          >
            {(day) => (
              <p>
                <strong class="metric-latest-value">{formatValue(day().value, props.metric.unit)}</strong>{' '}
                <span class="muted">latest, {mediumDate(day().day)}</span>
              </p>
            )}
          </Show>
        </section>
        <section class="form-section" aria-label={`Last ${HEAT_MAP_WEEKS} weeks`}>
          <h2>Last {HEAT_MAP_WEEKS} weeks</h2>
          <HeatMap name={props.metric.name} end={Temporal.PlainDate.from(today())} weeks={HEAT_MAP_WEEKS} weekStartDay={weekStartOf(account())}
            logs={(windowDays()?.days ?? []).map((day) => ({ date: day.day, value: day.value }))}
            unit={{ yesNo: isYesNo(props.metric.unit.kind), format: (value) => formatValue(value, props.metric.unit) }}
            fixedRange={fixedRange()} />
        </section>
        <Statistics metric={props.metric} days={allDays()?.days ?? []} window={windowDays()?.days ?? []} today={today()} windowStart={start()} />
      </DataSection>
    </PageContainer>
  );
}

/** One metric: its latest value and its statistics. */
export function MetricPage(props: { metricId: string }) {
  const metric = createAsync(() => metricById(props.metricId));
  return (
    <DataSection what="this metric">
      <Show when={metric()} fallback={<NotFoundPage title="Metric not found" message="This metric no longer exists." backHref="/metrics" backLabel="Metrics" />}>
        {(found) => <MetricView metric={found()} />}
      </Show>
    </DataSection>
  );
}
