// Installing a verified update package. An AppImage is replaced in place:
// the new file is written beside the old one, synced and renamed over it,
// so the old file stays until the new one is complete. A deb or rpm package
// goes to the system package tool behind an administrator-password prompt.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "updates/installation.h"

namespace morvantile::updates {

// The AppImage inside a .tar.gz archive, or the bytes themselves when they
// are not a gzip stream. Throws UpdateError.
std::vector<std::uint8_t> appimage_from_package(std::span<const std::uint8_t> package);

// Replaces the file at `path`, keeping its permissions. Throws UpdateError.
void replace_file(const std::string& path, std::span<const std::uint8_t> bytes);

// Installs the package; answers the program to start again. Throws UpdateError.
std::string install_package(std::span<const std::uint8_t> package, const Installation& installation);

}  // namespace morvantile::updates
