#include "exports/export_archive.hpp"

#include "iam/secret_token.hpp"

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace morvantile::exports {

namespace {

zip_t* as_zip(void* handle) { return static_cast<zip_t*>(handle); }

std::string zip_failure(zip_t* archive) { return zip_strerror(archive); }

}  // namespace

ExportArchive::ExportArchive(std::filesystem::path final_path) : final_path_(std::move(final_path)) {
  temp_path_ = final_path_;
  temp_path_ += ".part";
  std::filesystem::create_directories(final_path_.parent_path());
  int error = 0;
  zip_ = zip_open(temp_path_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip_) {
    zip_error_t details;
    zip_error_init_with_code(&details, error);
    std::string message = zip_error_strerror(&details);
    zip_error_fini(&details);
    throw std::runtime_error("cannot create " + temp_path_.string() + ": " + message);
  }
}

ExportArchive::~ExportArchive() {
  if (zip_) zip_discard(as_zip(zip_));
  std::error_code ignored;
  std::filesystem::remove(temp_path_, ignored);
}

void ExportArchive::check_name(const std::string& name) const {
  // Names are chosen by areas, but may carry user text (folder and note
  // names): no absolute paths, no "..", so unzipping stays inside its folder.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) {
    throw std::invalid_argument("bad export entry name: " + name);
  }
  for (std::size_t start = 0; start <= name.size();) {
    auto end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0 || end == start) {
      throw std::invalid_argument("bad export entry name: " + name);
    }
    start = end + 1;
  }
}

void ExportArchive::add_bytes(const std::string& name, std::string data) {
  check_name(name);
  void* copy = std::malloc(data.empty() ? 1 : data.size());
  if (!copy) throw std::bad_alloc();
  std::memcpy(copy, data.data(), data.size());
  zip_source_t* source = zip_source_buffer(as_zip(zip_), copy, data.size(), 1);
  if (!source) {
    std::free(copy);
    throw std::runtime_error("cannot add " + name + ": " + zip_failure(as_zip(zip_)));
  }
  if (zip_file_add(as_zip(zip_), name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
    zip_source_free(source);
    throw std::runtime_error("cannot add " + name + ": " + zip_failure(as_zip(zip_)));
  }
  ++entries_;
}

void ExportArchive::add_file(const std::string& name, const std::filesystem::path& source_path) {
  check_name(name);
  zip_source_t* source = zip_source_file(as_zip(zip_), source_path.c_str(), 0, -1);
  if (!source || zip_file_add(as_zip(zip_), name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
    if (source) zip_source_free(source);
    throw std::runtime_error("cannot add " + name + ": " + zip_failure(as_zip(zip_)));
  }
  ++entries_;
}

void ExportArchive::add_json_lines(const std::string& name, const std::vector<nlohmann::json>& objects) {
  std::string text;
  for (const auto& object : objects) {
    text += object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
  }
  add_bytes(name, std::move(text));
}

void ExportArchive::add_rows(const std::string& name, const store::Rows& rows) {
  std::vector<nlohmann::json> objects;
  objects.reserve(rows.size());
  for (const auto& row : rows) objects.push_back(row_json(row));
  add_json_lines(name, objects);
}

std::uintmax_t ExportArchive::finish() {
  if (zip_close(as_zip(zip_)) < 0) {
    throw std::runtime_error("cannot write " + temp_path_.string() + ": " + zip_failure(as_zip(zip_)));
  }
  zip_ = nullptr;
  std::filesystem::rename(temp_path_, final_path_);
  return std::filesystem::file_size(final_path_);
}

nlohmann::json row_json(const store::Row& row) {
  auto object = nlohmann::json::object();
  const auto& columns = row.columns();
  const auto& values = row.values();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            object[columns[i]] = nullptr;
          } else if constexpr (std::is_same_v<T, store::Bytes>) {
            object[columns[i]] = iam::base64url(v.data);
          } else {
            object[columns[i]] = v;
          }
        },
        values[i].variant());
  }
  return object;
}

}  // namespace morvantile::exports
