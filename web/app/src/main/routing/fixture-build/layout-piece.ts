import { mainPiece } from './main-piece';
export const layoutPiece = () => { mainPiece(); return 'layout piece'; };
