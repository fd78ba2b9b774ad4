import { GoalsListPage } from '../../../goals/GoalsListPage';
import { goalList } from '../../../goals/goal-requests';

export const warmup = () => void goalList(false, undefined).catch(() => undefined);

export default GoalsListPage;
