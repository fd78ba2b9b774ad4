import { CardDatabase } from '../../../flashcards/CardDatabase';
import { cardPage, tagPage, TAG_PAGE_SIZE, tagSearch } from '../../../flashcards/flashcard-requests';

export const warmup = () => {
  void tagPage('', TAG_PAGE_SIZE, undefined).catch(() => undefined);
  void tagSearch('').catch(() => undefined);
  void cardPage({ includeArchived: false }, undefined).catch(() => undefined);
};

export default CardDatabase;
