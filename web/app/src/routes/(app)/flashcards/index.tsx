import { FlashcardsHome } from '../../../flashcards/FlashcardsHome';
import { studyStats } from '../../../flashcards/flashcard-requests';

export const warmup = () => void studyStats().catch(() => undefined);

export default FlashcardsHome;
