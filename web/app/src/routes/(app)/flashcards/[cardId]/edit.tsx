import { EditCardPage } from '../../../../flashcards/CardFormPage';
import { cardDetail, tagSearch } from '../../../../flashcards/flashcard-requests';
import type { RouteWarmup } from '../../../../main/routing/route-modules';

export const warmup: RouteWarmup = ({ params }) => {
  if (params.cardId) void cardDetail(params.cardId).catch(() => undefined);
  void tagSearch('').catch(() => undefined);
};

export default EditCardPage;
