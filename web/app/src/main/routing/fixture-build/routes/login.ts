import { sharedPiece } from '../shared-piece';
export default () => `login ${sharedPiece()}`;
