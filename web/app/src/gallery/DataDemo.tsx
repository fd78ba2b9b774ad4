import { createResource, createSignal, For } from 'solid-js';
import { DataSection } from '../ui/data/DataSection';
import { Button } from '../ui/page/Button';

type Outcome = 'quick' | 'slow' | 'fail';

function DemoRead(props: { outcome: Outcome; attempt: number }) {
  const [value] = createResource(() => ({ outcome: props.outcome, attempt: props.attempt }), async ({ outcome }) => {
    await new Promise((resolve) => setTimeout(resolve, outcome === 'quick' ? 100 : 1200));
    if (outcome === 'fail') throw new Error('The example read failed on purpose.');
    return outcome === 'quick' ? 'Arrived within 300 ms, so no loading text showed.' : 'Arrived after 1.2 s.';
  });
  return <p>{value()}</p>;
}

/** Data sections: the delayed loading line and the failure box with "Retry". */
export function DataDemo() {
  const [runs, setRuns] = createSignal<{ outcome: Outcome; attempt: number }[]>([]);
  let attempt = 0;
  const start = (outcome: Outcome) => setRuns([{ outcome, attempt: ++attempt }]);
  return (
    <div class="form-section-fields">
      <div class="row-wrap">
        <Button onClick={() => start('quick')}>Quick read</Button>
        <Button onClick={() => start('slow')}>Slow read</Button>
        <Button onClick={() => start('fail')}>Failing read</Button>
      </div>
      <For each={runs()}>
        {(run) => {
          const [outcome, setOutcome] = createSignal(run.outcome);
          return (
            <DataSection what="the example" hiddenTitle="Example data" onRetry={() => setOutcome(outcome() === 'fail' ? 'slow' : outcome())}>
              <DemoRead outcome={outcome()} attempt={run.attempt} />
            </DataSection>
          );
        }}
      </For>
    </div>
  );
}
