/** The query keys each kind of notes write refreshes once it succeeds. */
export const CREATE_NOTE_KEYS = ['notes:tree', 'notes:tags'] as const;
export const FOLDER_WRITE_KEYS = ['notes:tree'] as const;
export const METADATA_PATCH_KEYS = [
  'notes:tree', 'notes:tags', 'notes:note', 'notes:backlinks', 'notes:links', 'notes:graph', 'search:notes',
] as const;
export const NOTE_TRASH_KEYS = [
  'notes:tree', 'notes:note', 'notes:tags', 'notes:trash', 'notes:backlinks', 'notes:links', 'notes:graph', 'search:notes',
] as const;
export const FOLDER_TRASH_KEYS = [...NOTE_TRASH_KEYS, 'notes:folder-trash'] as const;
export const PURGE_KEYS = ['notes:trash', 'notes:folder-trash', 'notes:tags', 'notes:backlinks', 'notes:links', 'notes:graph'] as const;
export const EMPTY_TRASH_KEYS = [...PURGE_KEYS, 'notes:tree'] as const;
export const CREATE_TAG_KEYS = ['notes:tags'] as const;
export const TAG_WRITE_KEYS = ['notes:tags', 'notes:tree', 'notes:note', 'notes:graph', 'search:notes'] as const;
