// The notes area: notes with versioned saves, the folder tree, tags and the
// trash. Folders and notes in the trash carry `deleted_at`; what a trashed
// folder took along carries `trashed_with` = that folder's id, so restoring
// and purging the folder reach exactly what went with it. Titles of live notes
// are unique per account (empty titles may repeat); a partial unique index
// holds that rule when writes race.
#include "app/feature_registry.hpp"
#include "notes/link_index.hpp"
#include "notes/note_routes.hpp"

namespace morvantile::notes {

namespace {

std::vector<store::Migration> notes_migrations() {
  return {store::Migration::script("notes", 1, "notes, folders, tags", R"sql(
CREATE TABLE note_folders (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  parent_id TEXT REFERENCES note_folders (id) ON DELETE SET NULL,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  deleted_at TEXT,
  trashed_with TEXT
);
-- Parent first: deleting a folder looks up its children by parent alone.
CREATE INDEX note_folders_parent ON note_folders (parent_id, account_id);
CREATE INDEX note_folders_trashed_with ON note_folders (account_id, trashed_with);
CREATE TABLE notes (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  folder_id TEXT REFERENCES note_folders (id) ON DELETE SET NULL,
  title TEXT NOT NULL,
  title_key TEXT NOT NULL,
  body TEXT NOT NULL,
  aliases TEXT NOT NULL,
  version BIGINT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  deleted_at TEXT,
  trashed_with TEXT
);
CREATE INDEX notes_folder ON notes (folder_id, account_id);
CREATE INDEX notes_trashed_with ON notes (account_id, trashed_with);
CREATE UNIQUE INDEX notes_live_title ON notes (account_id, title)
  WHERE deleted_at IS NULL AND title <> '';
CREATE TABLE note_tags (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  color TEXT,
  created_at TEXT NOT NULL,
  UNIQUE (account_id, name)
);
CREATE TABLE note_tag_links (
  note_id TEXT NOT NULL REFERENCES notes (id) ON DELETE CASCADE,
  tag_id TEXT NOT NULL REFERENCES note_tags (id) ON DELETE CASCADE,
  position BIGINT NOT NULL,
  PRIMARY KEY (note_id, tag_id)
);
CREATE INDEX note_tag_links_tag ON note_tag_links (tag_id);
)sql"),
          // The tree snapshot reads every live folder and note of an account in id
          // order; a listing reads one folder's notes. On SQLite both note indexes
          // carry every column those reads use, so neither reaches the table rows
          // and the bodies stored in them (a filtered column counts too, or SQLite
          // reads the rows for it); the listing's index also keeps the planner from
          // taking the snapshot's for a folder. PostgreSQL keeps long values out of
          // the rows already and refuses index entries over a third of a page,
          // which aliases could pass: its snapshot index holds the order alone.
          store::Migration{"notes", 2, "indexes for the tree snapshot and listings", [](store::Tx& tx) {
            tx.exec_script(R"sql(
CREATE INDEX note_folders_live ON note_folders (account_id, id, parent_id, name, deleted_at)
  WHERE deleted_at IS NULL;
-- The snapshot reads the tags of all notes by walking the account's tags.
DROP INDEX note_tag_links_tag;
CREATE INDEX note_tag_links_tag ON note_tag_links (tag_id, note_id, position);
)sql");
            tx.exec_script(tx.engine() == store::Engine::sqlite ? R"sql(
CREATE INDEX notes_live_summary ON notes (account_id, id, title, folder_id, version, aliases, created_at,
  updated_at, deleted_at) WHERE deleted_at IS NULL;
DROP INDEX notes_folder;
CREATE INDEX notes_folder ON notes (folder_id, account_id, deleted_at, id, title, title_key, created_at, updated_at);
)sql" : R"sql(
CREATE INDEX notes_live_summary ON notes (account_id, id) WHERE deleted_at IS NULL;
)sql");
          }},
          // The link index (see link_index.hpp) and the search index. On SQLite
          // the FTS5 table keeps its own copy of the text under a row number of
          // its own (the notes table's rowid may change on VACUUM); triggers keep
          // it in step with every write of a note. PostgreSQL searches a
          // generated column; the body is indexed up to 250 000 characters, as a
          // text vector is at most 1 MB.
          store::Migration{"notes", 3, "link index and note search", [](store::Tx& tx) {
            tx.exec_script(R"sql(
CREATE TABLE note_links (
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  source_id TEXT NOT NULL REFERENCES notes (id) ON DELETE CASCADE,
  position BIGINT NOT NULL,
  target_id TEXT NOT NULL,
  heading TEXT,
  block_id TEXT,
  alias TEXT,
  context TEXT NOT NULL,
  PRIMARY KEY (source_id, position)
);
CREATE TABLE note_blocks (
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  note_id TEXT NOT NULL REFERENCES notes (id) ON DELETE CASCADE,
  position BIGINT NOT NULL,
  block_id TEXT NOT NULL,
  line BIGINT NOT NULL,
  summary TEXT NOT NULL,
  kind TEXT NOT NULL,
  PRIMARY KEY (note_id, position)
);
)sql");
            // Backlinks read every link to a note with its context: on SQLite the
            // index carries the context too, so the rows are never visited.
            tx.exec_script(tx.engine() == store::Engine::sqlite ? R"sql(
CREATE INDEX note_links_target ON note_links (account_id, target_id, source_id, position, context);
CREATE TABLE note_search_rows (row_id INTEGER PRIMARY KEY, note_id TEXT NOT NULL UNIQUE);
CREATE VIRTUAL TABLE note_search USING fts5(title, aliases, body, tokenize = 'unicode61 remove_diacritics 2',
  prefix = '2 3');
CREATE TRIGGER note_search_add AFTER INSERT ON notes BEGIN
  INSERT INTO note_search_rows (note_id) VALUES (new.id);
  INSERT INTO note_search (rowid, title, aliases, body)
    VALUES ((SELECT row_id FROM note_search_rows WHERE note_id = new.id), new.title, new.aliases, new.body);
END;
CREATE TRIGGER note_search_change AFTER UPDATE OF title, aliases, body ON notes BEGIN
  UPDATE note_search SET title = new.title, aliases = new.aliases, body = new.body
    WHERE rowid = (SELECT row_id FROM note_search_rows WHERE note_id = new.id);
END;
CREATE TRIGGER note_search_remove AFTER DELETE ON notes BEGIN
  DELETE FROM note_search WHERE rowid = (SELECT row_id FROM note_search_rows WHERE note_id = old.id);
  DELETE FROM note_search_rows WHERE note_id = old.id;
END;
INSERT INTO note_search_rows (note_id) SELECT id FROM notes;
INSERT INTO note_search (rowid, title, aliases, body)
  SELECT r.row_id, n.title, n.aliases, n.body FROM note_search_rows r JOIN notes n ON n.id = r.note_id;
-- Backlinks read the title of each linking note; from this index, not from
-- rows that carry whole bodies.
CREATE INDEX notes_link_source ON notes (id, account_id, deleted_at, title_key, title);
)sql" : R"sql(
CREATE INDEX note_links_target ON note_links (account_id, target_id, source_id, position);
ALTER TABLE notes ADD COLUMN search tsvector GENERATED ALWAYS AS (
  setweight(to_tsvector('simple', title), 'A') || setweight(to_tsvector('simple', aliases), 'B')
  || setweight(to_tsvector('simple', left(body, 250000)), 'D')) STORED;
CREATE INDEX notes_search ON notes USING GIN (search);
)sql");
            index_all_notes(tx);
          }}};
}

void install_notes(app::AppContext& app) {
  add_note_trash_routes(app);
  add_note_tree_routes(app);
  add_note_routes(app);
  add_note_folder_routes(app);
  add_note_tag_routes(app);
  add_note_link_routes(app);
}

}  // namespace

MORVANTILE_FEATURE(notes_feature, {.area = "notes", .rank = 30, .migrations = notes_migrations, .install = install_notes});

}  // namespace morvantile::notes
