// The feedback area: messages people send about Morvantile (bug reports,
// ideas, general notes and comments on poll proposals) with reply threads
// between the sender and the administrators, and the polls administrators run
// on what to build next, with one ballot per voter. A thread keeps when each
// side last wrote and last looked, which gives both sides their unread state.
// The sender's feedback, its replies and ballots go with the sender's
// account; an administrator's replies in others' threads stay when the
// administrator's account goes.
#include "app/feature_registry.hpp"
#include "feedback/feedback_routes.hpp"

namespace morvantile::feedback {

namespace {

std::vector<store::Migration> feedback_migrations() {
  return {store::Migration::script("feedback", 1, "feedback threads, polls and ballots", R"sql(
CREATE TABLE polls (
  id TEXT PRIMARY KEY,
  title TEXT NOT NULL,
  description TEXT NOT NULL,
  status TEXT NOT NULL,
  end_date TEXT,
  started_at TEXT,
  ended_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
-- One poll is open at a time; the index decides when two starts race.
CREATE UNIQUE INDEX polls_one_active ON polls (status) WHERE status = 'active';
CREATE INDEX polls_status ON polls (status, created_at, id);
CREATE TABLE poll_items (
  id TEXT PRIMARY KEY,
  poll_id TEXT NOT NULL REFERENCES polls (id) ON DELETE CASCADE,
  position BIGINT NOT NULL,
  title TEXT NOT NULL,
  description TEXT NOT NULL
);
CREATE INDEX poll_items_poll ON poll_items (poll_id, position);
CREATE TABLE poll_ballots (
  poll_id TEXT NOT NULL REFERENCES polls (id) ON DELETE CASCADE,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  yes TEXT NOT NULL,
  indifferent TEXT NOT NULL,
  no TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (poll_id, account_id)
);
CREATE INDEX poll_ballots_account ON poll_ballots (account_id);
CREATE TABLE feedback (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  category TEXT NOT NULL,
  app TEXT,
  message TEXT NOT NULL,
  status TEXT NOT NULL,
  poll_id TEXT REFERENCES polls (id) ON DELETE CASCADE,
  poll_item_id TEXT REFERENCES poll_items (id) ON DELETE CASCADE,
  created_at TEXT NOT NULL,
  last_sender_message_at TEXT NOT NULL,
  last_admin_reply_at TEXT,
  user_seen_at TEXT,
  admin_seen_at TEXT
);
CREATE INDEX feedback_account ON feedback (account_id, created_at, id);
CREATE INDEX feedback_inbox ON feedback (created_at, id);
CREATE INDEX feedback_poll ON feedback (poll_id, poll_item_id);
CREATE TABLE feedback_replies (
  id TEXT PRIMARY KEY,
  feedback_id TEXT NOT NULL REFERENCES feedback (id) ON DELETE CASCADE,
  author_id TEXT REFERENCES accounts (id) ON DELETE SET NULL,
  from_admin BIGINT NOT NULL,
  message TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX feedback_replies_thread ON feedback_replies (feedback_id, created_at, id);
CREATE INDEX feedback_replies_author ON feedback_replies (author_id);
)sql")};
}

void install_feedback(app::AppContext& app) {
  add_feedback_routes(app);
  add_poll_routes(app);
}

}  // namespace

MORVANTILE_FEATURE(feedback_feature,
                   {.area = "feedback", .rank = 40, .migrations = feedback_migrations, .install = install_feedback});

}  // namespace morvantile::feedback
