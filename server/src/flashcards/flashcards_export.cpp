// Flashcards in the account export, as JSON lines: the cards (as the API
// answers them, with their schedule), the tags and every review.
#include "exports/export_registry.hpp"
#include "flashcards/card_records.hpp"

namespace morvantile::flashcards {

// Each card is the form built by cards_json with a schedule object added, so a change to that form
// shows up in the export as well.
MORVANTILE_EXPORT_WRITER(flashcards_export, "flashcards", [](exports::ExportContext& export_) {
  auto& scope = export_.scope;
  // card_columns has no comma at its end, so the added columns start with one. cards_json picks
  // its columns by name and ignores the rest.
  auto rows = scope.query(std::string("SELECT ") + card_columns +
                          ", c.algorithm, c.due_at, c.stability, c.difficulty, c.interval_days, c.repetitions, c.lapses, "
                          "c.last_reviewed_at, c.times_seen, c.times_attempted, c.times_correct "
                          "FROM flashcards c WHERE c.account_id = :account ORDER BY c.created_at, c.id");
  auto cards = cards_json(scope, rows);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    // cards_json keeps the order of the rows, which is why card i and row i belong together. Only
    // the schedule columns are taken from the full row, as the card already holds the others. A
    // new schedule column must be named both in this list and in the SELECT.
    auto schedule = exports::row_json(rows[i]);
    nlohmann::json kept;
    for (const char* column : {"algorithm", "due_at", "stability", "difficulty", "interval_days", "repetitions", "lapses",
                               "last_reviewed_at", "times_seen", "times_attempted", "times_correct"})
      kept[column] = schedule[column];
    cards[i]["schedule"] = std::move(kept);
  }
  export_.archive.add_json_lines("flashcards/cards.jsonl", cards);
  export_.archive.add_rows("flashcards/tags.jsonl",
                           scope.query("SELECT id, name, color, created_at, updated_at FROM flashcard_tags "
                                       "WHERE account_id = :account ORDER BY name_key, id"));
  export_.archive.add_rows("flashcards/reviews.jsonl",
                           scope.query("SELECT id, card_id, attempt_id, mode, rating, correct, duration_ms, response, "
                                       "reviewed_at FROM flashcard_reviews WHERE account_id = :account "
                                       "ORDER BY reviewed_at, id"));
});

}  // namespace morvantile::flashcards
