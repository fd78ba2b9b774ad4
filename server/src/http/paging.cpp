#include "http/paging.hpp"

#include <sodium.h>

#include <charconv>

#include "http/problem.hpp"
#include "http/request_json.hpp"

namespace morvantile::http {

namespace {
Problem bad_cursor() {
  return Problem::invalid("cursor", "This cursor is not valid. Start again from the first page.");
}

store::Value to_value(const nlohmann::json& key) {
  if (key.is_string()) return key.get<std::string>();
  if (key.is_number_integer()) return key.get<std::int64_t>();
  if (key.is_number_float()) return key.get<double>();
  if (key.is_boolean()) return key.get<bool>();
  if (key.is_null()) return nullptr;
  throw bad_cursor();
}
}  // namespace

std::string encode_cursor(const nlohmann::json& sort_key) {
  std::string text = sort_key.dump();
  std::string out(sodium_base64_encoded_len(text.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(out.find('\0'));
  return out;
}

nlohmann::json decode_cursor(std::string_view cursor) {
  if (cursor.empty() || cursor.size() > 2048) throw bad_cursor();
  std::string bytes(cursor.size(), '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), cursor.data(), cursor.size(),
                        nullptr, &length, &end, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      end != cursor.data() + cursor.size())
    throw bad_cursor();
  bytes.resize(length);
  nlohmann::json key;
  try {
    key = parse_request_json(bytes, JsonCharacters::text_only);
  } catch (const Problem&) {
    throw bad_cursor();
  }
  if (!key.is_array() || key.empty()) throw bad_cursor();
  for (const auto& part : key)
    if (part.is_object() || part.is_array()) throw bad_cursor();
  return key;
}

PageRequest PageRequest::from(const Request& request) {
  PageRequest page;
  std::vector<FieldError> errors;
  if (auto limit = request.query_param("limit")) {
    int value = 0;
    auto [end, error] = std::from_chars(limit->data(), limit->data() + limit->size(), value);
    if (error != std::errc() || end != limit->data() + limit->size() || value < 1 || value > max_page_limit)
      errors.push_back({"limit", "invalid", "The limit must be a whole number from 1 to 100."});
    else
      page.limit = value;
  }
  if (auto cursor = request.query_param("cursor"); cursor && !cursor->empty()) {
    try {
      page.after = decode_cursor(*cursor);
    } catch (const Problem& problem) {
      errors.insert(errors.end(), problem.errors().begin(), problem.errors().end());
    }
  }
  if (!errors.empty()) throw Problem::invalid(std::move(errors));
  return page;
}

std::string PageRequest::after_clause(const std::vector<std::string>& columns, SortOrder order) const {
  if (!after) return "";
  if (after->size() != columns.size()) throw bad_cursor();
  std::string left, right;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i) left += ", ", right += ", ";
    left += columns[i];
    right += ":after_" + std::to_string(i);
  }
  return " AND (" + left + ") " + (order == SortOrder::descending ? "<" : ">") + " (" + right + ")";
}

store::Params PageRequest::params(store::Params extra) const {
  extra.emplace_back("limit", limit + 1);
  if (after)
    for (std::size_t i = 0; i < after->size(); ++i)
      extra.emplace_back("after_" + std::to_string(i), to_value((*after)[i]));
  return extra;
}

nlohmann::json PageRequest::answer(nlohmann::json items,
                                   const std::function<nlohmann::json(const nlohmann::json&)>& sort_key) const {
  nlohmann::json next = nullptr;
  if (items.size() > static_cast<std::size_t>(limit)) {
    items.erase(items.begin() + limit, items.end());
    next = encode_cursor(sort_key(items.back()));
  }
  return {{"items", std::move(items)}, {"nextCursor", std::move(next)}};
}

}  // namespace morvantile::http
