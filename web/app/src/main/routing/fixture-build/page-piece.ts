export const pagePiece = () => 'dashboard piece';
