import { NewCardPage } from '../../../flashcards/CardFormPage';
import { tagSearch } from '../../../flashcards/flashcard-requests';

export const warmup = () => void tagSearch('').catch(() => undefined);

export default NewCardPage;
