import { ReviewPage } from '../../../flashcards/ReviewPage';
import { reviewQueue, studyStats } from '../../../flashcards/flashcard-requests';
import type { RouteWarmup } from '../../../main/routing/route-modules';

export const warmup: RouteWarmup = ({ query }) => {
  void reviewQueue(query.get('tag') || undefined).catch(() => undefined);
  void studyStats().catch(() => undefined);
};

export default ReviewPage;
