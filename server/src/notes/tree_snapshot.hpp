#pragma once
// The whole tree of one account, as the answer's JSON text: `folders`
// (`id`, `name`, `parentId`) and `notes` (summaries: `id`, `title`,
// `folderId`, `version`, `aliases`, `tags`, `createdAt`, `updatedAt`), the
// trash left out, each list in id order.
#include "store/account_scope.hpp"

#include <string>

namespace morvantile::notes {

std::string tree_snapshot(store::AccountScope& scope);

}  // namespace morvantile::notes
