import { Show } from 'solid-js';
import { FilesExplorer } from '../../../files/FilesExplorer';
import { fileFolders, storageUsage } from '../../../files/file-requests';
import { useRouteParams } from '../../../main/routing/RouteView';

export const warmup = () => {
  void fileFolders().catch(() => undefined);
  void storageUsage().catch(() => undefined);
};

export default function FilesFolder() {
  const params = useRouteParams();
  // A new folder is a new explorer: its search, selection and renaming start afresh.
  return <Show when={params().folderId} keyed>{(folderId) => <FilesExplorer folderId={folderId} />}</Show>;
}
