/** What a file is, for its icon and the "Kind" column. */
export type FileKind = 'pdf' | 'document' | 'slides' | 'spreadsheet' | 'image' | 'audio' | 'video' | 'text' | 'archive' | 'other';

export const FILE_KIND_LABELS: Record<FileKind, string> = {
  pdf: 'PDF',
  document: 'Document',
  slides: 'Presentation',
  spreadsheet: 'Spreadsheet',
  image: 'Image',
  audio: 'Audio',
  video: 'Video',
  text: 'Text',
  archive: 'Archive',
  other: 'File',
};

/** The media type sent for an upload by lower-cased extension, when the browser gives none. */
const TYPES_BY_EXTENSION: Record<string, string> = {
  pdf: 'application/pdf',
  doc: 'application/msword',
  docx: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  odt: 'application/vnd.oasis.opendocument.text',
  rtf: 'application/rtf',
  ppt: 'application/vnd.ms-powerpoint',
  pptx: 'application/vnd.openxmlformats-officedocument.presentationml.presentation',
  odp: 'application/vnd.oasis.opendocument.presentation',
  key: 'application/vnd.apple.keynote',
  xls: 'application/vnd.ms-excel',
  xlsx: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
  ods: 'application/vnd.oasis.opendocument.spreadsheet',
  csv: 'text/csv',
  txt: 'text/plain',
  md: 'text/markdown',
  markdown: 'text/markdown',
  json: 'application/json',
  epub: 'application/epub+zip',
  png: 'image/png',
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  gif: 'image/gif',
  webp: 'image/webp',
  heic: 'image/heic',
  svg: 'image/svg+xml',
  mp3: 'audio/mpeg',
  m4a: 'audio/mp4',
  wav: 'audio/wav',
  mp4: 'video/mp4',
  mov: 'video/quicktime',
  webm: 'video/webm',
  zip: 'application/zip',
};

function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
}

/** The browser's type of the file, else the type for its extension, else empty. */
export function uploadContentType(file: { name: string; type: string }): string {
  return file.type || TYPES_BY_EXTENSION[extensionOf(file.name)] || '';
}

/** The kind from the content type, or from the name's extension when the type is empty. */
export function fileKind(contentType: string, name: string): FileKind {
  const type = (contentType || TYPES_BY_EXTENSION[extensionOf(name)] || '').toLowerCase();
  if (type === 'application/pdf') return 'pdf';
  if (type.startsWith('image/')) return 'image';
  if (type.startsWith('audio/')) return 'audio';
  if (type.startsWith('video/')) return 'video';
  if (/presentation|powerpoint|keynote/.test(type)) return 'slides';
  if (/spreadsheet|excel/.test(type) || type === 'text/csv') return 'spreadsheet';
  if (/wordprocessing|msword|opendocument\.text|rtf|epub/.test(type)) return 'document';
  if (type.startsWith('text/') || type === 'application/json') return 'text';
  if (/zip|tar|gzip|x-7z|rar/.test(type)) return 'archive';
  return 'other';
}
