import { createResource, createSignal, For, Show } from 'solid-js';
import { metricList } from '../metrics/metric-requests';
import { projectBoard, projectList } from '../projects/project-requests';
import { Field } from '../ui/form/Field';
import { Button } from '../ui/page/Button';
import { act } from './timer-store';
import { setTarget, type MetricLink, type ProjectLink, type TimerTarget } from './timer-state';

/** "Track time to": nothing, a project (and optionally one of its cards), or a duration metric. */
export function LinkForm(props: { current: TimerTarget | null; onDone: () => void }) {
  const currentProject = props.current?.kind === 'project' ? props.current : null;
  const [choice, setChoice] = createSignal<'none' | 'project' | 'metric'>(props.current?.kind ?? 'none');
  const [metric, setMetric] = createSignal<MetricLink | null>(props.current?.kind === 'metric' ? props.current : null);
  const [metricSearch, setMetricSearch] = createSignal('');
  // Duration metrics not tied to a project: time on a project is tracked through the project.
  const [metrics] = createResource(() => (choice() === 'metric' ? metricSearch() : null),
    async (q) => (await metricList({ q, unitKind: 'duration' }, undefined)).items.filter((item) => item.projectId === null));
  const [search, setSearch] = createSignal('');
  const [project, setProject] = createSignal<{ id: string; name: string } | null>(
    currentProject ? { id: currentProject.projectId, name: currentProject.projectName } : null);
  const [itemId, setItemId] = createSignal<string>(currentProject?.itemId ?? '');
  const [found] = createResource(() => (choice() === 'project' ? search() : null),
    (q) => projectList({ archived: false, q, limit: 20 }, undefined));
  const [board] = createResource(() => project()?.id, (id) => projectBoard(id));

  const complete = () => choice() === 'none' || (choice() === 'project' ? project() !== null : metric() !== null);
  const link = () => {
    const chosen = project();
    let target: ProjectLink | MetricLink | null = choice() === 'metric' ? metric() : null;
    if (choice() === 'project' && chosen) {
      const card = board()?.items.find((item) => item.id === itemId());
      target = { kind: 'project', projectId: chosen.id, projectName: chosen.name, itemId: card?.id ?? null, itemTitle: card?.title ?? null };
    }
    act((state) => setTarget(state, target));
    props.onDone();
  };

  return (
    <form class="card timer-link-form" onSubmit={(event) => { event.preventDefault(); link(); }}>
      <fieldset class="timer-link-choice">
        <legend>Track time to</legend>
        <label><input type="radio" name="track" checked={choice() === 'none'} onChange={() => setChoice('none')} /> Nothing (just a timer)</label>
        <label><input type="radio" name="track" checked={choice() === 'project'} onChange={() => setChoice('project')} /> A project</label>
        <label><input type="radio" name="track" checked={choice() === 'metric'} onChange={() => setChoice('metric')} /> A duration metric</label>
      </fieldset>
      <Show when={choice() === 'metric'}>
        <Field label="Metric" hiddenLabel description="Time on a project is tracked through the project.">
          {(control) => <input {...control} class="input" type="search" placeholder="Search duration metrics…" value={metricSearch()}
            onInput={(event) => setMetricSearch(event.currentTarget.value)} />}
        </Field>
        <ul class="timer-link-results">
          <For each={metrics() ?? []}>
            {(item) => (
              <li>
                <Button size="sm" pressed={metric()?.metricId === item.id} onClick={() => setMetric({
                  kind: 'metric', metricId: item.id, metricName: item.name, factor: item.unit.factor, offset: item.unit.offset,
                })}>{item.name}</Button>
              </li>
            )}
          </For>
        </ul>
      </Show>
      <Show when={choice() === 'project'}>
        <Field label="Project" hiddenLabel>
          {(control) => <input {...control} class="input" type="search" placeholder="Search projects…" value={search()}
            onInput={(event) => setSearch(event.currentTarget.value)} />}
        </Field>
        <ul class="timer-link-results">
          <For each={found()?.items ?? []}>
            {(item) => (
              <li><Button size="sm" pressed={project()?.id === item.id} onClick={() => { setProject({ id: item.id, name: item.name }); setItemId(''); }}>{item.name}</Button></li>
            )}
          </For>
        </ul>
        <Show when={project()}>
          <Field label="Card">
            {(control) => (
              <select {...control} class="input" value={itemId()} onChange={(event) => setItemId(event.currentTarget.value)}>
                <option value="">The project in general</option>
                <For each={board()?.items ?? []}>{(item) => <option value={item.id}>{item.title}</option>}</For>
              </select>
            )}
          </Field>
        </Show>
      </Show>
      <div class="row-wrap">
        <Button type="submit" variant="primary" disabled={!complete()}>Link</Button>
        <Show when={props.current}><Button onClick={() => { act((state) => setTarget(state, null)); props.onDone(); }}>Unlink</Button></Show>
      </div>
    </form>
  );
}
