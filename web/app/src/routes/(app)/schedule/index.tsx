import { SchedulePage } from '../../../schedule/SchedulePage';

export default SchedulePage;
