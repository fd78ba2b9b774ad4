import { TrashPage } from '../../../notes/trash/TrashPage';
import { trashedFolders, trashedNotes } from '../../../notes/trash/trash-requests';

export const warmup = () => {
  void trashedFolders(undefined).catch(() => undefined);
  void trashedNotes(undefined).catch(() => undefined);
};

export default TrashPage;
