#pragma once
// The `items` of a bulk request (move, trash, restore): each `kind` (`file`
// or `folder`) and `id`, at most 1000, with field errors naming the item.
#include "http/json_body.hpp"

#include <string>
#include <vector>

namespace morvantile::files {

enum class ItemKind { file, folder };

struct Item {
  ItemKind kind;
  std::string id;
};

inline constexpr std::size_t max_items = 1000;

std::vector<Item> read_items(http::JsonBody& body);

}  // namespace morvantile::files
