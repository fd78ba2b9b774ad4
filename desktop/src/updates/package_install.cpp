#include "updates/package_install.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "updates/update_error.h"

namespace morvantile::updates {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t tar_block = 512;

std::string error_text(GError* error) {
  std::string text = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

std::vector<std::uint8_t> gunzip(std::span<const std::uint8_t> bytes) {
  GZlibDecompressor* decompressor = g_zlib_decompressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP);
  GInputStream* raw = g_memory_input_stream_new_from_data(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
  GInputStream* stream = g_converter_input_stream_new(raw, G_CONVERTER(decompressor));
  std::vector<std::uint8_t> out;
  std::uint8_t chunk[65536];
  GError* error = nullptr;
  gssize got;
  while ((got = g_input_stream_read(stream, chunk, sizeof chunk, nullptr, &error)) > 0) out.insert(out.end(), chunk, chunk + got);
  g_object_unref(stream);
  g_object_unref(raw);
  g_object_unref(decompressor);
  if (got < 0) throw UpdateError("couldn't unpack the update archive", {error_text(error)});
  return out;
}

std::string tar_field(const std::uint8_t* header, std::size_t offset, std::size_t length) {
  std::string field(reinterpret_cast<const char*>(header + offset), length);
  return field.substr(0, field.find('\0'));
}

bool ends_with(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void write_all(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    auto wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) throw UpdateError(std::strerror(errno));
    done += static_cast<std::size_t>(wrote);
  }
}

// pkexec asks for the administrator's password, then runs the package tool.
std::vector<std::string> package_tool_command(BundleKind kind, const std::string& package_file) {
  if (kind == BundleKind::deb) return {"pkexec", "dpkg", "-i", package_file};
  return {"pkexec", "rpm", "-U", "--replacepkgs", package_file};
}

}  // namespace

std::vector<std::uint8_t> appimage_from_package(std::span<const std::uint8_t> package) {
  if (package.size() < 2 || package[0] != 0x1f || package[1] != 0x8b) return {package.begin(), package.end()};
  auto archive = gunzip(package);
  for (std::size_t at = 0; at + tar_block <= archive.size();) {
    const std::uint8_t* header = archive.data() + at;
    auto name = tar_field(header, 0, 100);
    if (name.empty()) break;  // the archive's closing blocks
    auto prefix = tar_field(header, 345, 155);
    if (!prefix.empty() && tar_field(header, 257, 5) == "ustar") name = prefix + "/" + name;
    std::size_t size = std::strtoull(tar_field(header, 124, 12).c_str(), nullptr, 8);
    char type = static_cast<char>(header[156]);
    std::size_t data = at + tar_block;
    if (data + size > archive.size()) throw UpdateError("the update archive is cut short");
    if ((type == '0' || type == '\0') && ends_with(name, ".AppImage")) {
      return {archive.begin() + static_cast<std::ptrdiff_t>(data),
              archive.begin() + static_cast<std::ptrdiff_t>(data + size)};
    }
    at = data + (size + tar_block - 1) / tar_block * tar_block;
  }
  throw UpdateError("the update archive holds no AppImage");
}

void replace_file(const std::string& path, std::span<const std::uint8_t> bytes) {
  struct stat old {};
  if (::stat(path.c_str(), &old) != 0) {
    throw UpdateError("couldn't replace " + path, {std::strerror(errno)});
  }
  fs::path target(path);
  std::string hidden_name = ".";
  hidden_name += target.filename().string();
  hidden_name += ".update-XXXXXX";
  std::string temporary = (target.parent_path() / hidden_name).string();
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw UpdateError("couldn't replace " + path, {std::strerror(errno)});
  try {
    if (::fchmod(fd, old.st_mode & 07777) != 0) throw UpdateError(std::strerror(errno));
    write_all(fd, bytes);
    if (::fsync(fd) != 0) throw UpdateError(std::strerror(errno));
    if (::close(fd) != 0) {
      fd = -1;
      throw UpdateError(std::strerror(errno));
    }
    fd = -1;
    if (::rename(temporary.c_str(), path.c_str()) != 0) throw UpdateError(std::strerror(errno));
  } catch (const UpdateError& error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    throw error.because("couldn't replace " + path);
  }
  // The rename itself survives a crash once the folder is synced.
  int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

std::string install_package(std::span<const std::uint8_t> package, const Installation& installation) {
  if (installation.kind == BundleKind::appimage) {
    std::error_code ignored;
    auto resolved = fs::canonical(installation.appimage_path, ignored);
    std::string path = resolved.empty() ? installation.appimage_path : resolved.string();
    replace_file(path, appimage_from_package(package));
    return installation.appimage_path;
  }

  // The program's own path, read before the package tool replaces it.
  std::error_code unreadable;
  auto program = fs::read_symlink("/proc/self/exe", unreadable);
  if (unreadable) throw UpdateError("couldn't find this program's file", {unreadable.message()});

  GError* error = nullptr;
  gchar* folder = g_dir_make_tmp("morvantile-update-XXXXXX", &error);
  if (!folder) throw UpdateError("couldn't prepare the update package", {error_text(error)});
  std::string file = std::string(folder) + "/update." + std::string(bundle_kind_name(installation.kind));
  g_free(folder);
  auto remove_folder = [&] { fs::remove_all(fs::path(file).parent_path(), unreadable); };
  GFile* output = g_file_new_for_path(file.c_str());
  gboolean written = g_file_replace_contents(output, reinterpret_cast<const char*>(package.data()), package.size(),
                                             nullptr, FALSE, G_FILE_CREATE_PRIVATE, nullptr, nullptr, &error);
  g_object_unref(output);
  if (!written) {
    remove_folder();
    throw UpdateError("couldn't prepare the update package", {error_text(error)});
  }

  auto command = package_tool_command(installation.kind, file);
  std::vector<gchar*> argv;
  for (auto& part : command) argv.push_back(part.data());
  argv.push_back(nullptr);
  gchar* errors = nullptr;
  gint status = 0;
  gboolean spawned = g_spawn_sync(nullptr, argv.data(), nullptr,
                                  static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr,
                                  nullptr, nullptr, &errors, &status, &error);
  remove_folder();
  if (!spawned) throw UpdateError("couldn't start the system package tool", {error_text(error)});
  std::string details = errors ? g_strstrip(errors) : "";
  g_free(errors);
  GError* exit_error = nullptr;
  if (!g_spawn_check_wait_status(status, &exit_error)) {
    std::vector<std::string> causes{error_text(exit_error)};
    if (!details.empty()) causes.push_back(details);
    throw UpdateError("the system package tool did not install the update", causes);
  }
  return program.string();
}

}  // namespace morvantile::updates
