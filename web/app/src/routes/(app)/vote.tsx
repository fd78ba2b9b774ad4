import { currentPoll } from '../../polls/poll-requests';
import { VotePage } from '../../polls/VotePage';

export const warmup = () => void currentPoll().catch(() => undefined);

export default VotePage;
