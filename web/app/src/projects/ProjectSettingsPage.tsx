import { useNavigate } from '@solidjs/router';
import { createSignal, For, Show } from 'solid-js';
import { ApiRequestError } from '../lib/core/api/api-request-error';
import { errorText } from '../lib/core/api/error-text';
import { ask } from '../ui/confirm/ask';
import { Field, FormSection } from '../ui/form/Field';
import { Button } from '../ui/page/Button';
import { PageContainer } from '../ui/page/PageContainer';
import { PageHeader } from '../ui/page/PageHeader';
import { planColumns, type ColumnRow } from './column-plan';
import { deleteProject, renameProject, setProjectArchived, setStatuses, type Project } from './project-requests';

let rowKey = 0;

/** `/projects/:projectId/edit`: rename, reshape the columns, archive or delete. */
export function ProjectSettingsPage(props: { project: Project }) {
  const navigate = useNavigate();
  const [name, setName] = createSignal(props.project.name);
  const [rows, setRows] = createSignal<ColumnRow[]>(props.project.statuses.map((status) => ({ key: String(rowKey++), from: status, name: status })));
  const [targets, setTargets] = createSignal<Record<string, string>>({});
  const [problem, setProblem] = createSignal('');
  const [busy, setBusy] = createSignal(false);
  const counts = () => props.project.itemCounts as Record<string, number>;
  const plan = () => planColumns(rows(), props.project.statuses, counts(), targets());
  const orphans = () => {
    const current = plan();
    return current.ok ? current.orphans : [];
  };

  const update = (index: number, change: Partial<ColumnRow>) => setRows((list) => list.map((row, i) => (i === index ? { ...row, ...change } : row)));
  const moveRow = (index: number, by: number) => setRows((list) => {
    const next = [...list];
    const [row] = next.splice(index, 1);
    next.splice(index + by, 0, row!);
    return next;
  });

  const save = async (event: SubmitEvent) => {
    event.preventDefault();
    const current = plan();
    const trimmed = name().trim();
    if (!trimmed) return setProblem('Give the project a name.');
    if (!current.ok) return setProblem(current.problem);
    setBusy(true);
    setProblem('');
    try {
      if (trimmed !== props.project.name) await renameProject(props.project.id, trimmed);
      if (current.changed) await setStatuses(props.project.id, current.statuses, current.renames);
      navigate(`/projects/${props.project.id}`);
    } catch (error) {
      setProblem(error instanceof ApiRequestError && error.code === 'conflict'
        ? `${error.message} Choose where its items should go.`
        : errorText(error));
    } finally {
      setBusy(false);
    }
  };

  const toggleArchived = async () => {
    const archiving = !props.project.archivedAt;
    setBusy(true);
    try {
      await setProjectArchived(props.project.id, archiving);
      navigate(archiving ? '/projects' : `/projects/${props.project.id}`);
    } catch (error) {
      setProblem(errorText(error));
    } finally {
      setBusy(false);
    }
  };

  const remove = async () => {
    const total = Object.values(counts()).reduce((sum, n) => sum + n, 0);
    const confirmed = await ask({
      title: 'Delete project?',
      body: `"${props.project.name}" and its ${total} item(s) will be permanently deleted.`,
      confirm: 'Yes, delete forever',
      cancel: 'Keep',
      danger: true,
    });
    if (!confirmed) return;
    try {
      await deleteProject(props.project.id);
      navigate('/projects');
    } catch (error) {
      setProblem(errorText(error));
    }
  };

  return (
    <PageContainer>
      <PageHeader back={{ href: `/projects/${props.project.id}`, label: props.project.name }} title="Project settings"
        description={`Rename ${props.project.name}, reshape its columns, or archive and delete it.`} />
      <form class="form-page" noValidate onSubmit={(event) => void save(event)}>
        <FormSection title="Name">
          <Field label="Name" required>
            {(control) => <input {...control} class="input" value={name()} onInput={(event) => setName(event.currentTarget.value)} />}
          </Field>
        </FormSection>
        <FormSection title="Columns" description="Cards move left to right through these. Removing a column sends its cards to another.">
          <ol class="column-rows">
            <For each={rows()}>
              {(row, index) => (
                <li class="column-row">
                  <Field label={`Column ${index() + 1} name`} hiddenLabel>
                    {(control) => <input {...control} class="input" value={row.name} onInput={(event) => update(index(), { name: event.currentTarget.value })} />}
                  </Field>
                  <Button size="sm" disabled={index() === 0} onClick={() => moveRow(index(), -1)}>Move left</Button>
                  <Button size="sm" disabled={index() === rows().length - 1} onClick={() => moveRow(index(), 1)}>Move right</Button>
                  <Button size="sm" variant="ghost" disabled={rows().length === 1}
                    onClick={() => setRows((list) => list.filter((other) => other !== row))}>{`Remove ${row.name || row.from || 'column'}`}</Button>
                </li>
              )}
            </For>
          </ol>
          <Button size="sm" class="column-add" onClick={() => setRows((list) => [...list, { key: String(rowKey++), from: null, name: '' }])}>Add column</Button>
          <For each={orphans()}>
            {(orphan) => (
              <Field label={`"${orphan.column}" has ${orphan.count} item(s). Move them to`}>
                {(control) => (
                  <select {...control} class="input" value={targets()[orphan.column] ?? rows()[0]?.name.trim()}
                    onChange={(event) => setTargets((all) => ({ ...all, [orphan.column]: event.currentTarget.value }))}>
                    <For each={rows().map((r) => r.name.trim()).filter(Boolean)}>{(status) => <option value={status}>{status}</option>}</For>
                  </select>
                )}
              </Field>
            )}
          </For>
        </FormSection>
        <Show when={problem()}><p class="form-error" role="alert">{problem()}</p></Show>
        <div class="row-wrap"><Button type="submit" variant="primary" disabled={busy()}>{busy() ? 'Saving…' : 'Save changes'}</Button></div>
      </form>
      <FormSection title="Archive and delete" description="Archiving hides the project from your list but keeps its cards and tracked time.">
        <div class="row-wrap">
          <Button disabled={busy()} onClick={() => void toggleArchived()}>{props.project.archivedAt ? 'Restore from archive' : 'Archive project'}</Button>
          <Button variant="danger" disabled={busy()} onClick={() => void remove()}>Delete project</Button>
        </div>
      </FormSection>
    </PageContainer>
  );
}
