import { createAsync } from '@solidjs/router';
import { Show } from 'solid-js';
import { useRouteParams } from '../../../../main/routing/RouteView';
import { DataSection } from '../../../../ui/data/DataSection';
import { NotFoundPage } from '../../../../ui/page/NotFoundPage';
import { PresetFormPage } from '../../../../timers/PresetFormPage';
import { timerPreset } from '../../../../timers/timer-requests';

function LoadedPreset(props: { id: string }) {
  const preset = createAsync(() => timerPreset(props.id));
  return (
    <Show when={preset()} keyed fallback={<NotFoundPage title="Timer not found" message="This timer no longer exists." backHref="/timers" backLabel="Timers" />}>
      {(loaded) => <PresetFormPage preset={loaded} />}
    </Show>
  );
}

export default function EditTimerRoute() {
  const params = useRouteParams();
  return (
    <Show when={params().id} keyed>
      {(id) => <DataSection what="the timer"><LoadedPreset id={id} /></DataSection>}
    </Show>
  );
}
