import { FilesTrashPage } from '../../../files/FilesTrashPage';
import { trashedFileFolders, trashedFiles } from '../../../files/file-requests';

export const warmup = () => {
  void trashedFileFolders(undefined).catch(() => undefined);
  void trashedFiles(undefined).catch(() => undefined);
};

export default FilesTrashPage;
