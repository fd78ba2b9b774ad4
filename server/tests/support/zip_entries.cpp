#include "support/zip_entries.hpp"

#include <zip.h>

#include <stdexcept>

namespace morvantile::testing {

std::map<std::string, std::string> zip_entries(const std::string& archive) {
  std::map<std::string, std::string> entries;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  zip_error_fini(&error);
  if (!zip) {
    if (source) zip_source_free(source);
    throw std::runtime_error("not a ZIP");
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    std::string text;
    if (zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)) {
      char buffer[4096];
      zip_int64_t n;
      while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
      zip_fclose(file);
    }
    entries[zip_get_name(zip, static_cast<zip_uint64_t>(i), 0)] = text;
  }
  zip_discard(zip);
  return entries;
}

}  // namespace morvantile::testing
