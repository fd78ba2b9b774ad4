import { TimerPage } from '../../../timers/TimerPage';
import { timerPresets } from '../../../timers/timer-requests';

export const warmup = () => void timerPresets(undefined).catch(() => undefined);

export default TimerPage;
