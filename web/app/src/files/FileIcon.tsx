import * as FileIconShape from 'lucide-solid/icons/file';
import * as FileArchive from 'lucide-solid/icons/file-archive';
import * as FileAudio from 'lucide-solid/icons/file-music';
import * as FileImage from 'lucide-solid/icons/file-image';
import * as FileSpreadsheet from 'lucide-solid/icons/file-spreadsheet';
import * as FileText from 'lucide-solid/icons/file-text';
import * as Folder from 'lucide-solid/icons/folder';
import * as Presentation from 'lucide-solid/icons/presentation';
import * as Video from 'lucide-solid/icons/video';
import type { FileKind } from '../lib/core/files/file-kind';
import { IconCopy, iconDataOf } from '../ui/icons/icon-copy';

const SHAPES: Record<FileKind | 'folder', object> = {
  folder: Folder,
  pdf: FileText,
  document: FileText,
  text: FileText,
  slides: Presentation,
  spreadsheet: FileSpreadsheet,
  image: FileImage,
  audio: FileAudio,
  video: Video,
  archive: FileArchive,
  other: FileIconShape,
};

/** The icon of a folder or of a file's kind. */
export function FileIcon(props: { kind: FileKind | 'folder' }) {
  return <IconCopy icon={iconDataOf(SHAPES[props.kind])} size={18} />;
}
