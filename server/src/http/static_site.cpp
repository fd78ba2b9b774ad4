#include "http/static_site.hpp"

#include "http/problem.hpp"

#include <sys/stat.h>

#include <strings.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace morvantile::http {

namespace {

std::filesystem::path canonical_or_same(const std::filesystem::path& path) {
  std::error_code error;
  auto canonical = std::filesystem::canonical(path, error);
  return error ? path : canonical;
}

bool inside(const std::filesystem::path& root, const std::filesystem::path& path) {
  auto r = root.begin(), p = path.begin();
  for (; r != root.end(); ++r, ++p)
    if (p == path.end() || *r != *p) return false;
  return true;
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

const char* const fallback_page =
    "<!doctype html><meta charset=\"utf-8\"><title>Morvantile</title>"
    "<p>The web application has not been built yet. Run <code>make build</code>, or start the server with "
    "<code>--web-root</code> naming the folder of a web build.</p>";

}  // namespace

std::string_view content_type_for(const std::filesystem::path& file) {
  static const std::pair<const char*, const char*> types[] = {
      {".html", "text/html; charset=utf-8"},   {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},          {".map", "application/json"},
      {".webmanifest", "application/manifest+json"}, {".svg", "image/svg+xml"},
      {".png", "image/png"},                  {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},                {".gif", "image/gif"},
      {".webp", "image/webp"},                {".avif", "image/avif"},
      {".ico", "image/x-icon"},               {".woff", "font/woff"},
      {".woff2", "font/woff2"},               {".ttf", "font/ttf"},
      {".otf", "font/otf"},                   {".wasm", "application/wasm"},
      {".txt", "text/plain; charset=utf-8"},  {".xml", "application/xml"},
      {".pdf", "application/pdf"},            {".mp3", "audio/mpeg"},
      {".wav", "audio/wav"},                  {".ogg", "audio/ogg"},
      {".mp4", "video/mp4"},                  {".webm", "video/webm"},
  };
  std::string extension = file.extension().string();
  for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [ext, type] : types)
    if (extension == ext) return type;
  return "application/octet-stream";
}

StaticSite::StaticSite(std::filesystem::path root) : root_(canonical_or_same(root)) {
  std::error_code error;
  if (std::filesystem::is_regular_file(root_ / "_headers", error)) rules_ = HeaderRules::parse(read_file(root_ / "_headers"));
}

bool StaticSite::has_index() const {
  std::error_code error;
  return std::filesystem::is_regular_file(root_ / "index.html", error);
}

Response StaticSite::file_response(const std::filesystem::path& file, const Request& request) const {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) throw Problem::not_found();
  std::string etag = "\"" + std::to_string(info.st_size) + "-" + std::to_string(info.st_mtim.tv_sec) + "-" +
                     std::to_string(info.st_mtim.tv_nsec / 1000000) + "\"";
  Response response;
  if (request.header("If-None-Match") == etag) {
    response.status = 304;
  } else {
    response.body = read_file(file);
    response.header("Content-Type", std::string(content_type_for(file)));
  }
  response.header("ETag", etag).header("X-Content-Type-Options", "nosniff");
  for (auto& [name, value] : rules_.headers_for(request.path)) {
    // A rule may set the content type (the manifest, for example).
    auto existing = std::find_if(response.headers.begin(), response.headers.end(),
                                 [&](const auto& h) { return strcasecmp(h.first.c_str(), name.c_str()) == 0; });
    if (existing != response.headers.end() && strcasecmp(name.c_str(), "Content-Type") == 0)
      existing->second = value;
    else
      response.header(name, value);
  }
  return response;
}

Response StaticSite::serve(const Request& request) const {
  const std::string& path = request.path;
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
    throw Problem::bad_request("This address is not valid.");
  std::filesystem::path relative;
  std::string_view rest = std::string_view(path).substr(1);
  while (!rest.empty()) {
    auto slash = rest.find('/');
    std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (segment == ".." || segment == ".") throw Problem::bad_request("This address is not valid.");
    if (!segment.empty()) relative /= std::string(segment);
  }
  bool under_assets = path.rfind("/assets/", 0) == 0;
  if (relative != "_headers") {
    std::filesystem::path candidate = root_ / relative;
    std::error_code error;
    if (std::filesystem::is_directory(candidate, error)) candidate /= "index.html";
    if (std::filesystem::is_regular_file(candidate, error)) {
      // Symbolic links are followed only while they stay inside the root.
      if (inside(root_, canonical_or_same(candidate))) return file_response(candidate, request);
      throw Problem::not_found();
    }
  }
  if (under_assets) throw Problem::not_found("There is no such file.");
  if (has_index()) {
    Request index_request = request;
    index_request.path = "/index.html";
    return file_response(root_ / "index.html", index_request);
  }
  return Response::bytes("text/html; charset=utf-8", fallback_page, 404);
}

}  // namespace morvantile::http
