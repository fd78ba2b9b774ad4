#pragma once
// Rows of the files area as the API answers them, the names users give, the
// folder tree walks the other routes share, and the byte sizes in messages.
#include "blobs/blob_store.hpp"
#include "http/json_body.hpp"
#include "store/account_scope.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace morvantile::files {

inline constexpr std::size_t max_name_length = 255;

// Trimmed; records a field error (and answers nothing) when empty, too
// long, or holding control characters or a slash.
std::optional<std::string> read_name(http::JsonBody& body, const char* field, http::Presence presence);
std::string name_key(const std::string& name);  // for sorting and search: ASCII lower case

// "512 B", "1.5 KB", "12 MB" (powers of 1024; one decimal below 10).
std::string format_bytes(std::uint64_t bytes);

http::Problem file_not_found();
http::Problem folder_not_found();

// Columns the file JSON needs, for `SELECT ... FROM files f`.
extern const char* const file_columns;
extern const char* const folder_columns;  // for `FROM file_folders d`

// `{kind: "file", id, name, parentId, contentType, size, updatedAt, links}`
nlohmann::json file_json(store::AccountScope& scope, const store::Row& row);
// `{kind: "folder", id, name, parentId, itemCount, updatedAt}`
nlohmann::json folder_json(store::AccountScope& scope, const store::Row& row);

// A live (untrashed) record of the account, or Problem 404.
store::Row live_file(store::AccountScope& scope, const std::string& id);
store::Row live_folder(store::AccountScope& scope, const std::string& id);
// The id read from a path parameter, lower case; Problem 404 when it is no UUID.
std::string path_id(const http::Request& request, const char* name, const http::Problem& missing);

// Live folders below `root` (not `root` itself).
std::vector<std::string> live_descendants(store::AccountScope& scope, const std::string& root);

// Queues the stored bytes of a file whose row is being deleted; the blob
// sweeper removes them once no file of the account refers to them.
void queue_blob_removal(store::AccountScope& scope, const std::optional<std::string>& blob_key);

blobs::BlobRef blob_ref(const store::AccountScope& scope, const store::Row& file_row);

}  // namespace morvantile::files
