// Serving an asset from the embedded table (look the path up, decompress the
// Brotli bytes) against reading the same file uncompressed from disk, for the
// entry page and the largest script of the web build. Both are measured in
// this process, in alternating rounds; the ratio is taken round by round.
//
//   asset_serving_bench PACKED-TABLE WEB-BUILD-FOLDER
#include "framework/asset_table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvantile::framework::AssetTable;
using Clock = std::chrono::steady_clock;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Nanoseconds per call of `body`, over enough calls to last about `budget`.
template <typename Body>
double nanoseconds_per_call(Body&& body, std::chrono::milliseconds budget) {
  std::size_t calls = 0;
  std::size_t sink = 0;
  const auto start = Clock::now();
  auto now = start;
  while (now - start < budget) {
    for (int i = 0; i < 8; ++i, ++calls) sink += body();
    now = Clock::now();
  }
  if (sink == 0) std::fputs("", stderr);  // keeps the work observable
  return std::chrono::duration<double, std::nano>(now - start).count() / static_cast<double>(calls);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PACKED-TABLE WEB-BUILD-FOLDER\n", argv[0]);
    return 2;
  }
  const std::string packed_text = read_file(argv[1]);
  const std::vector<std::uint8_t> packed(packed_text.begin(), packed_text.end());
  const AssetTable table = AssetTable::parse(packed);
  const fs::path site = argv[2];

  // The entry page and the largest script that both the folder and the table hold.
  std::vector<std::string> keys = {"/index.html"};
  std::string largest_script;
  std::uintmax_t largest_size = 0;
  for (const auto& entry : fs::recursive_directory_iterator(site)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".js") continue;
    std::string key = "/" + fs::relative(entry.path(), site).generic_string();
    if (entry.file_size() > largest_size && table.find(key)) {
      largest_script = std::move(key);
      largest_size = entry.file_size();
    }
  }
  if (!largest_script.empty()) keys.push_back(largest_script);

  std::printf("Serving from the asset table against reading the file from disk (%zu assets in the table):\n", table.size());
  for (const std::string& key : keys) {
    const auto* asset = table.find(key);
    if (!asset) {
      std::printf("  %s: not in the table\n", key.c_str());
      continue;
    }
    const fs::path on_disk = site / key.substr(1);
    std::vector<double> served, read, ratios;
    for (int round = 0; round < 9; ++round) {
      const double s = nanoseconds_per_call(
          [&] { return AssetTable::decompress(*table.resolve(key)).size(); }, std::chrono::milliseconds(150));
      const double r = nanoseconds_per_call([&] { return read_file(on_disk).size(); }, std::chrono::milliseconds(150));
      served.push_back(s);
      read.push_back(r);
      ratios.push_back(s / r);
    }
    std::printf("  %s (%llu bytes, %zu compressed)\n", key.c_str(), static_cast<unsigned long long>(asset->size),
                asset->compressed.size());
    std::printf("    from the table   median %10.1f us\n", median(served) / 1000);
    std::printf("    from disk        median %10.1f us\n", median(read) / 1000);
    std::printf("    ratio table / disk  min %.2f  median %.2f  max %.2f\n", *std::min_element(ratios.begin(), ratios.end()),
                median(ratios), *std::max_element(ratios.begin(), ratios.end()));
  }
  return 0;
}
