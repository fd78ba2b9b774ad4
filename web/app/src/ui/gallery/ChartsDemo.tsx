import { Chart } from '../charts/Chart';
import { FigureTiles } from '../charts/FigureTiles';
import { HeatMap } from '../charts/HeatMap';
import { ProgressBar } from '../charts/ProgressBar';

const DAYS = Array.from({ length: 14 }, (_, i) => `12-${String(i + 1).padStart(2, '0')}`);
const END = () => Temporal.PlainDate.from('2026-12-16');
const LOGS = Array.from({ length: 120 }, (_, i) => ({ date: END().subtract({ days: i * 3 }).toString(), value: (i * 37) % 11 }));
const YES_NO = Array.from({ length: 60 }, (_, i) => ({ date: END().subtract({ days: i }).toString(), value: i % 3 !== 0 }));

/** The shared chart, heat maps, figure tiles and progress bars with sample data. */
export function ChartsDemo() {
  return (
    <>
      <Chart
        data={{
          labels: DAYS,
          series: [
            { name: 'Minutes', kind: 'bar', values: DAYS.map((_, i) => (i === 4 ? null : 10 + ((i * 17) % 40))), faint: DAYS.map((_, i) => i > 11) },
            { name: 'Average', kind: 'line', values: DAYS.map((_, i) => 25 + Math.round(8 * Math.sin(i / 2))) },
          ],
          refLines: [{ value: 30, label: 'Goal 30' }],
        }}
        options={{ label: 'Minutes per day, sample', height: 200 }}
      />
      <HeatMap name="Reading" logs={LOGS} end={END()} weekStartDay={1} />
      <HeatMap name="Stretched" unit={{ yesNo: true }} logs={YES_NO} end={END()} weeks={20} motion="subtle" />
      <FigureTiles figures={[{ label: 'cards', value: '1,204' }, { label: 'due now', value: '37' }, { label: 'accuracy', value: '82%' }, { label: 'streak', value: '9' }]} />
      <ProgressBar value={7} max={10} label="Sample progress" valueText="7 of 10" showText />
      <ProgressBar value={130} max={100} label="Sample meter" valueText="130%" meter showText />
    </>
  );
}
