import { PresetFormPage } from '../../../timers/PresetFormPage';

export default function NewTimerRoute() {
  return <PresetFormPage />;
}
