import { describe, expect, it } from 'vitest';
import { formatBytes } from './byte-size';
import { fileKind, uploadContentType } from './file-kind';

describe('file kinds', () => {
  it.each([
    ['application/pdf', 'x', 'pdf'],
    ['image/heic', 'x', 'image'],
    ['audio/mpeg', 'x', 'audio'],
    ['video/webm', 'x', 'video'],
    ['application/vnd.openxmlformats-officedocument.presentationml.presentation', 'x', 'slides'],
    ['application/vnd.apple.keynote', 'x', 'slides'],
    ['application/vnd.ms-excel', 'x', 'spreadsheet'],
    ['text/csv', 'x', 'spreadsheet'],
    ['application/msword', 'x', 'document'],
    ['application/epub+zip', 'x', 'document'],
    ['text/markdown', 'x', 'text'],
    ['application/json', 'x', 'text'],
    ['application/x-7z-compressed', 'x', 'archive'],
    ['application/octet-stream', 'x', 'other'],
    ['', 'Slides.PPTX', 'slides'],
    ['', 'no-extension', 'other'],
  ])('%s named %s is %s', (type, name, kind) => {
    expect(fileKind(type, name)).toBe(kind);
  });

  it('sends the browser type, else the type of the lower-cased extension, else nothing', () => {
    expect(uploadContentType({ name: 'a.pdf', type: 'application/x-custom' })).toBe('application/x-custom');
    expect(uploadContentType({ name: 'Deck.PPTX', type: '' })).toBe(
      'application/vnd.openxmlformats-officedocument.presentationml.presentation',
    );
    expect(uploadContentType({ name: 'notes.markdown', type: '' })).toBe('text/markdown');
    expect(uploadContentType({ name: 'odd.xyz', type: '' })).toBe('');
  });
});

describe('byte sizes', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [10 * 1024 - 1, '10.0 KB'],
    [10 * 1024, '10 KB'],
    [52_428_800, '50 MB'],
    [1024 ** 4 * 3, '3.0 TB'],
  ])('%d bytes read %s', (bytes, text) => {
    expect(formatBytes(bytes)).toBe(text);
  });
});
