// Build-time packer: compresses every file under a site folder with Brotli and
// writes the asset table that the program embeds. HTML documents also get the
// CSP hashes of their inline scripts. A missing folder gives an empty table.
//
// usage: morvantile-asset-table <site-folder> <output-table> [quality]

#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/asset_table.h"
#include "framework/content_type.h"
#include "framework/inline_scripts.h"

namespace fs = std::filesystem;
using morvantile::framework::PackedAsset;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PackedAsset pack_file(const fs::path& root, const fs::path& file, int quality) {
  PackedAsset asset;
  asset.key = "/" + file.lexically_relative(root).generic_string();
  std::string bytes = read_file(file);
  asset.size = bytes.size();
  if (morvantile::framework::is_html(asset.key)) {
    for (auto script : morvantile::framework::inline_scripts(bytes)) {
      asset.script_hashes.push_back(morvantile::framework::script_hash(script));
    }
  }
  std::size_t compressed_size = BrotliEncoderMaxCompressedSize(bytes.size());
  if (compressed_size == 0) compressed_size = bytes.size() + 1024;
  asset.compressed.resize(compressed_size);
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), &compressed_size,
                             reinterpret_cast<std::uint8_t*>(asset.compressed.data()))) {
    throw std::runtime_error("cannot compress " + file.string());
  }
  asset.compressed.resize(compressed_size);
  return asset;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: morvantile-asset-table <site-folder> <output-table> [quality]\n";
    return 2;
  }
  try {
    fs::path root = argv[1];
    fs::path output = argv[2];
    int quality = argc == 4 ? std::stoi(argv[3]) : 9;

    std::vector<fs::path> files;
    if (fs::is_directory(root)) {
      for (const auto& item : fs::recursive_directory_iterator(root)) {
        if (item.is_regular_file()) files.push_back(item.path());
      }
    }
    std::sort(files.begin(), files.end());

    // Compression dominates; spread it over the machine's cores.
    std::vector<PackedAsset> assets(files.size());
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto work = [&] {
      for (std::size_t i = next++; i < files.size() && !failed; i = next++) {
        try {
          assets[i] = pack_file(root, files[i], quality);
        } catch (...) {
          if (!failed.exchange(true)) failure = std::current_exception();
        }
      }
    };
    std::vector<std::thread> workers;
    for (unsigned n = std::max(1u, std::thread::hardware_concurrency()); n > 0; --n) workers.emplace_back(work);
    for (auto& worker : workers) worker.join();
    if (failure) std::rethrow_exception(failure);

    fs::create_directories(output.parent_path());
    fs::path partial = output;
    partial += ".partial";
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      out << morvantile::framework::AssetTable::pack(assets);
      if (!out) throw std::runtime_error("cannot write " + partial.string());
    }
    fs::rename(partial, output);
    if (files.empty()) std::cerr << "note: no web assets found in " << root.string() << "\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "morvantile-asset-table: " << error.what() << "\n";
    return 1;
  }
}
