// Uploads: a slot (a pending file row and a signed address for its bytes),
// completion (checking with the store that the bytes arrived whole),
// dropping an unfinished upload, reading addresses and storage usage with
// the per-account quota.
#include "blobs/content_sniffing.hpp"
#include "hashing/sha256.hpp"
#include "files/file_records.hpp"
#include "files/files_area.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"

namespace morvantile::files {

namespace {

using http::Request;
using http::Response;
using nlohmann::json;

// Takes a file from its announcement to readable bytes. create_upload checks the quota, inserts a
// pending row and answers with an address for the bytes; complete asks the blob store what arrived
// and makes the row ready; read_address answers for ready files only. drop_unfinished removes a
// row that never got that far. usage_of adds up a Usage from the files table for both the quota
// check and the usage answer, and the handlers share nothing but the area.
struct Usage {
  std::uint64_t used = 0;     // live, ready files
  std::uint64_t trashed = 0;  // in the trash
  std::uint64_t pending = 0;  // uploads under way
  // Counts the same files as used, so neither the trash nor pending uploads are in it.
  std::int64_t files = 0;
};

// Adds up one row per pair of status and live. Two live ready files of 300 bytes together, a
// trashed one of 100 and a pending one of 50 give used 300, files 2, trashed 100 and pending 50.
// An account without files gets zeros.
Usage usage_of(store::AccountScope& scope) {
  Usage usage;
  for (const auto& row : scope.query(
           "SELECT status, deleted_at IS NULL AS live, COUNT(*) AS n, COALESCE(SUM(size), 0) AS bytes FROM files "
           "WHERE account_id = :account GROUP BY status, deleted_at IS NULL")) {
    const auto bytes = static_cast<std::uint64_t>(row.integer("bytes"));
    // Comes before the look at live, so an unfinished upload counts as pending even if it has been
    // trashed.
    if (row.text("status") != "ready") {
      usage.pending += bytes;
    } else if (row.boolean("live")) {
      usage.used += bytes;
      usage.files += row.integer("n");
    } else {
      usage.trashed += bytes;
    }
  }
  return usage;
}

// Nothing means the top level or a recorded error, so the result counts only after finish.
std::optional<std::string> read_folder(http::JsonBody& body) {
  if (!body.has("folderId") || body.is_null("folderId")) return std::nullopt;
  auto text = body.string("folderId");
  if (!text) return std::nullopt;
  auto id = name_key(*text);
  if (!store::is_uuid(id)) {
    body.fail("folderId", "invalid", "This folder does not exist.");
    return std::nullopt;
  }
  return id;
}

class UploadRoutes {
 public:
  explicit UploadRoutes(std::shared_ptr<FilesArea> area) : area_(std::move(area)) {}

  Response create_upload(Request& request, store::AccountScope& scope) const {
    http::JsonBody body(request);
    auto name = read_name(body, "name", http::Presence::required);
    auto size = body.integer("size", http::Presence::required);
    // A negative size must not reach the cast to an unsigned number below, where -1 would turn
    // into 18446744073709551615.
    if (size && *size < 0) body.fail("size", "invalid", "The size is a number of bytes, 0 or more.");
    auto content_type = body.string("contentType").value_or("");
    // The type is passed on to the store in the slot, and a line break cannot be part of an HTTP
    // header value.
    if (content_type.size() > 255 || content_type.find_first_of("\r\n") != std::string::npos) {
      body.fail("contentType", "invalid", "This is not a media type.");
      content_type.clear();
    }
    auto folder = read_folder(body);
    std::optional<std::string> digest;
    if (auto typed = body.string("sha256")) {
      // Put in lower case because complete compares the digests as plain text.
      digest = name_key(*typed);
      if (!hashing::is_sha256_hex(*digest)) body.fail("sha256", "invalid", "The digest is 64 hex digits of SHA-256.");
    }
    // name and size are dereferenced below, which relies on finish having refused a body where
    // either is missing.
    body.finish();
    if (folder) live_folder(scope, *folder);
    const auto wanted = static_cast<std::uint64_t>(*size);
    const auto quota = area_->app.config.storage_quota_bytes;
    const auto usage = usage_of(scope);
    // Trash and uploads under way count as taken, so several uploads announced side by side cannot
    // all claim the same free space.
    const auto taken = usage.used + usage.trashed + usage.pending;
    // With a quota of 1000 and 900 taken, 100 more bytes fit exactly and 101 are refused with 100
    // free. Usage can exceed the quota, for instance after the quota was lowered, and the unsigned
    // subtraction would then wrap around, so the free amount is set to 0 first.
    if (taken + wanted > quota)
      throw http::Problem(409, "quota_exceeded", "Storage full",
                          "There is not enough storage left for “" + *name + "”: it needs " + format_bytes(wanted) +
                              " and " + format_bytes(taken >= quota ? 0 : quota - taken) + " of your " +
                              format_bytes(quota) + " is free. Delete files or empty the trash to make room.")
          .with("quotaBytes", quota)
          .with("freeBytes", taken >= quota ? 0 : quota - taken);
    const auto id = store::new_uuid();
    const auto now = store::now_text();
    blobs::UploadSlot slot{scope.account_id(), id, wanted, content_type, digest};
    // Planned before the insert so the row can name its bytes before they arrive, which lets
    // drop_unfinished queue them. An empty plan is stored as null.
    const auto planned = area_->blobs->planned_key(slot);
    scope.exec(
        "INSERT INTO files (id, account_id, folder_id, name, name_key, content_type, size, sha256, blob_key, status, "
        "created_at, updated_at) VALUES (:id, :account, :folder, :name, :key, :type, :size, :sha256, :blob, 'pending', "
        ":now, :now)",
        {{"id", id},
         {"folder", folder},
         {"name", *name},
         {"key", name_key(*name)},
         {"type", content_type},
         {"size", static_cast<std::int64_t>(wanted)},
         {"sha256", digest},
         {"blob", planned.empty() ? std::optional<std::string>() : std::optional<std::string>(planned)},
         {"now", now}});
    // Gets the same slot and key as the row, so the address and blob_key speak of the same bytes.
    const auto address = area_->blobs->upload_address(slot, planned);
    json headers = json::array();
    for (const auto& [header, value] : address.headers) headers.push_back({{"name", header}, {"value", value}});
    auto row = scope.query_one(std::string("SELECT ") + file_columns + " FROM files f WHERE f.account_id = :account AND f.id = :id",
                               {{"id", id}});
    return Response::json({{"file", file_json(scope, *row)}, {"upload", {{"url", address.url}, {"headers", headers}}}}, 201);
  }

  // Each refusal leaves the row pending, so the client can send the bytes again and repeat the
  // call.
  Response complete(Request& request, store::AccountScope& scope) const {
    const auto id = path_id(request, "fileId", file_not_found());
    auto row = scope.query_one("SELECT id, size, sha256, blob_key, status FROM files WHERE account_id = :account AND id = :id "
                               "AND deleted_at IS NULL",
                               {{"id", id}});
    if (!row) throw file_not_found();
    // A repeated call gets the same kind of answer without asking the store again, and stored_at
    // and updated_at keep their values.
    if (row->text("status") == "ready") return Response::json(file_json(scope, live_file(scope, id)));
    const auto declared = row->optional_text("sha256");
    std::optional<blobs::StoredBlob> stored;
    try {
      stored = area_->blobs->inspect(blob_ref(scope, *row), declared.has_value() && area_->blobs->engine() != "local");
    } catch (const std::runtime_error&) {
      // A failing store says nothing about the upload, so this is reported as a passing condition
      // and not as missing bytes.
      throw http::Problem::unavailable("File storage cannot be reached right now. Try again later.");
    }
    // The size must match to the byte, longer being refused like shorter. An empty file also has
    // to be found in the store.
    if (!stored || stored->size != static_cast<std::uint64_t>(row->integer("size")))
      throw http::Problem(409, "upload_incomplete", "Upload incomplete",
                          "The file's bytes have not all arrived. Upload the file again.");
    // Compared only when the client declared a digest and the store reports one; otherwise the
    // size alone decides.
    if (declared && stored->sha256 && *stored->sha256 != *declared)
      throw http::Problem(409, "digest_mismatch", "Digest mismatch",
                          "The bytes that arrived are not the file that was announced. Upload the file again.");
    const auto now = store::now_text();
    // The type found from the first bytes is kept beside the content_type the client sent and does
    // not replace it.
    scope.exec("UPDATE files SET status = 'ready', sniffed_type = :sniffed, stored_at = :now, updated_at = :now "
               "WHERE account_id = :account AND id = :id",
               {{"id", id}, {"sniffed", blobs::sniff_content_type(stored->head)}, {"now", now}});
    return Response::json(file_json(scope, live_file(scope, id)));
  }

  Response drop_unfinished(Request& request, store::AccountScope& scope) const {
    const auto id = path_id(request, "fileId", file_not_found());
    auto row = scope.query_one("SELECT status, blob_key FROM files WHERE account_id = :account AND id = :id", {{"id", id}});
    if (!row) throw file_not_found();
    // A finished file leaves through the trash, so this route cannot delete it in one step.
    if (row->text("status") == "ready")
      throw http::Problem::conflict("This upload is finished. Move the file to the trash instead.");
    // Queued before the delete, while the key is at hand. Bytes may have arrived even though the
    // upload was never completed.
    queue_blob_removal(scope, row->optional_text("blob_key"));
    scope.exec("DELETE FROM files WHERE account_id = :account AND id = :id", {{"id", id}});
    return Response::no_content();
  }

  Response read_address(Request& request, store::AccountScope& scope) const {
    const auto id = path_id(request, "fileId", file_not_found());
    auto row = scope.query_one(std::string("SELECT ") + file_columns + " FROM files f WHERE f.account_id = :account AND f.id = :id",
                               {{"id", id}});
    if (!row || row->text("status") != "ready") throw file_not_found();
    const auto download = request.query_param("download").value_or("false") == "true";
    // Uses the type found in the bytes, not the one the client declared, and falls back to plain
    // binary data when none was recognized.
    blobs::ReadRequest read{blob_ref(scope, *row), download, row->text("name"),
                            row->optional_text("sniffed_type").value_or("application/octet-stream")};
    // Worked out here and not returned by the store, so it is right only as long as the store
    // signs addresses for this same lifetime.
    const auto expires = store::now() + blobs::read_address_lifetime;
    return Response::json({{"url", area_->blobs->read_address(read)}, {"expiresAt", store::format_instant(expires)}});
  }

  // Pending bytes are not in the answer although they count against the quota. With a quota of
  // 1000, 600 used and 300 pending, this shows 600 while an upload of 200 is refused.
  Response usage(Request&, store::AccountScope& scope) const {
    const auto usage = usage_of(scope);
    return Response::json({{"usedBytes", usage.used},
                           {"trashedBytes", usage.trashed},
                           {"files", usage.files},
                           {"enabled", true},
                           {"quotaBytes", area_->app.config.storage_quota_bytes}});
  }

 private:
  std::shared_ptr<FilesArea> area_;
};

}  // namespace

void add_upload_routes(const std::shared_ptr<FilesArea>& area) {
  // Each lambda holds a copy of this pointer, which keeps the handlers and the area alive as long
  // as the routes exist.
  auto routes = std::make_shared<UploadRoutes>(area);
  app::AreaRoutes scoped(area->app);
  scoped.write("POST", "/api/files/uploads", [routes](Request& r, store::AccountScope& s) { return routes->create_upload(r, s); });
  scoped.write("POST", "/api/files/{fileId}/complete", [routes](Request& r, store::AccountScope& s) { return routes->complete(r, s); });
  scoped.read("GET", "/api/files/{fileId}/url", [routes](Request& r, store::AccountScope& s) { return routes->read_address(r, s); });
  scoped.read("GET", "/api/files/usage", [routes](Request& r, store::AccountScope& s) { return routes->usage(r, s); });
  // The only route here that deletes a row with stored bytes, so it needs the sweeper woken after
  // the commit.
  area->app.router.add("DELETE", "/api/files/{fileId}", http::Access::signed_in,
                       sweeping(area, [routes](Request& r, store::AccountScope& s) { return routes->drop_unfinished(r, s); }));
}

}  // namespace morvantile::files
