// The local store's own addresses: PUT of an upload's bytes and GET of a
// file's bytes at `/api/blobs/{fileId}`. The signature in the address is the
// credential (browsers and the desktop window send no session with them);
// it names one file of one account. Bytes arrive in the spool folder and are
// kept only when they are exactly the announced upload; a slot takes bytes
// once. Reading answers inline only what the content shows to be a
// previewable type, never as a document that could run scripts.
#include "blobs/content_sniffing.hpp"
#include "blobs/local_blob_store.hpp"
#include "files/file_records.hpp"
#include "files/files_area.hpp"
#include "http/byte_range.hpp"
#include "http/content_disposition.hpp"
#include "store/timestamp.hpp"

#include <fstream>

namespace morvantile::files {

namespace {

using http::Request;
using http::Response;

// Uploads larger than any quota are refused before their bytes are read.
constexpr std::size_t largest_upload = std::size_t{1} << 40;

class BlobRoutes {
 public:
  explicit BlobRoutes(std::shared_ptr<FilesArea> area) : area_(std::move(area)) {}

  const blobs::LocalBlobStore& local() const {
    auto* store = dynamic_cast<const blobs::LocalBlobStore*>(area_->blobs.get());
    if (!store) throw http::Problem::not_found("File bytes are kept in object storage, not here.");
    return *store;
  }

  std::size_t body_limit(const Request& head) const { return local().verify_upload(head).size; }

  Response put(Request& request) const {
    const auto& store = local();
    const auto claim = store.verify_upload(request);
    auto pending = [&] {
      return area_->app.store.read([&](store::Tx& tx) {
        store::AccountScope scope(tx, claim.account_id);
        return scope.query_one("SELECT blob_key FROM files WHERE account_id = :account AND id = :id AND status = 'pending'",
                               {{"id", claim.file_id}});
      });
    };
    auto row = pending();
    if (!row) throw http::Problem::not_found("This upload does not exist any more.");
    if (!row->is_null("blob_key")) throw slot_used();
    std::lock_guard lock(area_->sweeper->blob_lock());
    const auto digest = store.keep(request.body_file, request.body_sha256, claim);
    const auto recorded = area_->app.store.transaction([&](store::Tx& tx) {
      store::AccountScope scope(tx, claim.account_id);
      return scope.exec("UPDATE files SET blob_key = :key WHERE account_id = :account AND id = :id AND status = 'pending' "
                        "AND blob_key IS NULL",
                        {{"id", claim.file_id}, {"key", digest}});
    });
    if (recorded != 1) {
      // Another upload to the same slot won: these bytes may be nobody's.
      area_->app.store.transaction([&](store::Tx& tx) {
        store::AccountScope scope(tx, claim.account_id);
        queue_blob_removal(scope, digest);
        return 0;
      });
      area_->sweeper->wake();
      throw slot_used();
    }
    return Response::no_content();
  }

  Response get(Request& request) const {
    const auto& store = local();
    const auto claim = store.verify_read(request);
    auto row = area_->app.store.read([&](store::Tx& tx) {
      store::AccountScope scope(tx, claim.ref.account_id);
      return scope.query_one("SELECT name, sniffed_type FROM files WHERE account_id = :account AND id = :id "
                             "AND blob_key = :key AND status = 'ready'",
                             {{"id", claim.ref.file_id}, {"key", claim.ref.key}});
    });
    if (!row) throw http::Problem::not_found("This file does not exist any more.");
    const auto path = store.path_of(claim.ref);
    auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
    if (!*file) throw http::Problem::not_found("This file does not exist any more.");
    const auto sniffed = row->optional_text("sniffed_type").value_or("application/octet-stream");
    const bool inline_ok = !claim.download && blobs::is_previewable(sniffed);
    const auto size = std::filesystem::file_size(path);
    // Media players seek with one byte range.
    std::optional<http::ByteRange> range;
    if (auto header = request.header("Range")) range = http::parse_byte_range(*header, size);
    if (range && !range->satisfiable) {
      auto refused = Response::bytes("text/plain", "", 416);
      refused.header("Content-Range", "bytes */" + std::to_string(size));
      return refused;
    }
    const std::uint64_t first = range ? range->first : 0;
    const std::uint64_t count = range ? range->last - range->first + 1 : size;
    file->seekg(static_cast<std::streamoff>(first));
    auto response = Response::streaming(inline_ok ? sniffed : "application/octet-stream", [file, count](http::ChunkWriter& writer) {
      std::string buffer(256 * 1024, '\0');
      for (std::uint64_t left = count; left > 0;) {
        file->read(buffer.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(buffer.size(), left)));
        const auto got = static_cast<std::size_t>(file->gcount());
        if (got == 0 || !writer.write(std::string_view(buffer.data(), got))) return;
        left -= got;
      }
    });
    if (range) {
      response.status = 206;
      response.header("Content-Range",
                      "bytes " + std::to_string(range->first) + "-" + std::to_string(range->last) + "/" + std::to_string(size));
    }
    response.header("Accept-Ranges", "bytes");
    response.header("Content-Disposition", http::content_disposition(!inline_ok, row->text("name")));
    response.header("X-Content-Type-Options", "nosniff");
    response.header("Cache-Control", "private, max-age=900");
    // The PDF viewer does not run in a sandboxed document; PDFs run no page script.
    if (sniffed != "application/pdf") response.header("Content-Security-Policy", "sandbox; default-src 'none'; img-src 'self'; media-src 'self'");
    return response;
  }

 private:
  static http::Problem slot_used() {
    return http::Problem(409, "slot_used", "Upload address used", "This upload address has been used already.");
  }

  std::shared_ptr<FilesArea> area_;
};

}  // namespace

void add_blob_routes(const std::shared_ptr<FilesArea>& area) {
  auto routes = std::make_shared<BlobRoutes>(area);
  http::RouteOptions upload;
  upload.body_to_file = true;
  upload.body_limit = largest_upload;
  upload.body_limit_for = [routes](const Request& head) { return routes->body_limit(head); };
  area->app.router.add("PUT", "/api/blobs/{fileId}", http::Access::public_route,
                       [routes](Request& request) { return routes->put(request); }, upload);
  area->app.router.add("GET", "/api/blobs/{fileId}", http::Access::public_route,
                       [routes](Request& request) { return routes->get(request); });
}

}  // namespace morvantile::files
