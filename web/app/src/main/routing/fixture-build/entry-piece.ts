export const entryPiece = () => document.body.setAttribute('data-entry', '');
