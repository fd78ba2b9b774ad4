import { FilesExplorer } from '../../../files/FilesExplorer';
import { fileFolders, storageUsage } from '../../../files/file-requests';

export const warmup = () => {
  void fileFolders().catch(() => undefined);
  void storageUsage().catch(() => undefined);
};

export default function FilesRoot() {
  return <FilesExplorer folderId={null} />;
}
