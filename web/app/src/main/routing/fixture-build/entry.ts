import { entryPiece } from './entry-piece';
entryPiece();
void import('./start').then((module) => module.start());
