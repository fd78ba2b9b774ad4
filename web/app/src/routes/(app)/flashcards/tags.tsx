import { FlashcardTagsPage } from '../../../flashcards/FlashcardTagsPage';
import { tagPage, TAG_PAGE_SIZE } from '../../../flashcards/flashcard-requests';

export const warmup = () => void tagPage('', TAG_PAGE_SIZE, undefined).catch(() => undefined);

export default FlashcardTagsPage;
