import { layoutPiece } from '../layout-piece';
import { sharedPiece } from '../shared-piece';
export default () => layoutPiece() + sharedPiece();
