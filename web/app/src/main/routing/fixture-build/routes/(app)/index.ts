import { pagePiece } from '../../page-piece';
import { sharedPiece } from '../../shared-piece';
export default () => pagePiece() + sharedPiece();
