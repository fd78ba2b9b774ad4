export const mainPiece = () => document.body.setAttribute('data-main', '');
