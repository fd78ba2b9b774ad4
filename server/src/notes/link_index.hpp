#pragma once
// The link index: for each note, the mentions its body makes (target, heading
// or block, alias and the text around it) and its block ids, rebuilt from the
// body in the same transaction as every write of the body. Targets are kept
// as ids and joined with the notes when read, so a rename, trash, restore or
// purge of a target shows at once and nothing needs rewriting.
#include "store/account_scope.hpp"
#include "store/tx.hpp"

#include <string>

namespace morvantile::notes {

void index_note_body(store::AccountScope& scope, const std::string& note_id, const std::string& body);

// Builds the index of every note (a migration's first fill).
void index_all_notes(store::Tx& tx);

}  // namespace morvantile::notes
