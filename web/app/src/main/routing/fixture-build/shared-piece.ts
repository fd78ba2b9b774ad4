export const sharedPiece = () => 'shared by the layout, the dashboard and the sign-in page';
