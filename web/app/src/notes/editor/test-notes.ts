import type { Note } from "../note-caches/recent-notes";

/** A full note for tests, with the given changes. */
export const testNote = (changes: Partial<Note> = {}): Note => ({
  id: "note-1",
  title: "Title",
  body: "body\n",
  tags: [],
  tagColors: [],
  aliases: [],
  folderId: null,
  version: 1,
  createdAt: "2026-01-01T00:00:00.000Z",
  updatedAt: "2026-01-01T00:00:00.000Z",
  ...changes,
});
