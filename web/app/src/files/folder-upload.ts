import { createFolder } from './file-requests';

/** A file with the folder path it sits in, relative to what was chosen ("" for none). */
export interface PathedFile {
  file: File;
  folderPath: string;
}

const SKIPPED = new Set(['.DS_Store', 'Thumbs.db', 'desktop.ini']);

/** Files from a folder picker, by their relative paths. */
export function pickedFiles(files: readonly File[]): PathedFile[] {
  return files
    .filter((file) => !SKIPPED.has(file.name))
    .map((file) => {
      const path = (file as File & { webkitRelativePath?: string }).webkitRelativePath ?? '';
      return { file, folderPath: path.split('/').slice(0, -1).join('/') };
    });
}

function readEntries(reader: FileSystemDirectoryReader): Promise<FileSystemEntry[]> {
  return new Promise((resolve, reject) => reader.readEntries(resolve, reject));
}

/** Files of dropped items, reading dropped folders recursively. */
export async function droppedFiles(items: DataTransferItemList): Promise<PathedFile[]> {
  const found: PathedFile[] = [];
  const walk = async (entry: FileSystemEntry, folderPath: string): Promise<void> => {
    if (entry.isFile) {
      if (SKIPPED.has(entry.name)) return;
      const file = await new Promise<File>((resolve, reject) => (entry as FileSystemFileEntry).file(resolve, reject));
      found.push({ file, folderPath });
      return;
    }
    const reader = (entry as FileSystemDirectoryEntry).createReader();
    const inside = folderPath ? `${folderPath}/${entry.name}` : entry.name;
    // A directory reader answers in batches until an empty one.
    for (let batch = await readEntries(reader); batch.length > 0; batch = await readEntries(reader)) {
      for (const child of batch) await walk(child, inside);
    }
  };
  const entries = [...items].map((item) => item.webkitGetAsEntry()).filter((entry): entry is FileSystemEntry => entry !== null);
  for (const entry of entries) await walk(entry, '');
  return found;
}

/**
 * Creates the folders the files sit in under `targetId`, parents first, and
 * answers each file with the id of its folder.
 */
export async function placeInFolders(files: readonly PathedFile[], targetId: string | null): Promise<{ file: File; folderId: string | null }[]> {
  const paths = [...new Set(files.map((entry) => entry.folderPath).filter(Boolean))];
  const withParents = new Set<string>();
  for (const path of paths) {
    const parts = path.split('/');
    for (let depth = 1; depth <= parts.length; depth += 1) withParents.add(parts.slice(0, depth).join('/'));
  }
  const ordered = [...withParents].sort((a, b) => a.split('/').length - b.split('/').length || a.localeCompare(b));
  const ids = new Map<string, string | null>([['', targetId]]);
  for (const path of ordered) {
    const parent = path.includes('/') ? path.slice(0, path.lastIndexOf('/')) : '';
    const folder = await createFolder(path.slice(path.lastIndexOf('/') + 1), ids.get(parent) ?? targetId);
    ids.set(path, folder.id);
  }
  return files.map((entry) => ({ file: entry.file, folderId: ids.get(entry.folderPath) ?? targetId }));
}
