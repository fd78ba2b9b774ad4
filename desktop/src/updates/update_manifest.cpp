#include "updates/update_manifest.h"

#include <regex>

#include "updates/update_error.h"

namespace morvantile::updates {

namespace {

std::string required_string(const nlohmann::json& object, const char* field, const std::string& where) {
  auto it = object.find(field);
  if (it == object.end()) throw UpdateError("missing field `" + std::string(field) + "`" + where);
  if (!it->is_string()) throw UpdateError("field `" + std::string(field) + "`" + where + " is not a string");
  return it->get<std::string>();
}

std::string optional_string(const nlohmann::json& object, const char* field) {
  auto it = object.find(field);
  if (it == object.end() || it->is_null()) return {};
  if (!it->is_string()) throw UpdateError("field `" + std::string(field) + "` is not a string");
  return it->get<std::string>();
}

bool is_rfc3339(const std::string& text) {
  static const std::regex shape(
      R"((\d{4})-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])[Tt ]([01]\d|2[0-3]):[0-5]\d:([0-5]\d|60)(\.\d+)?([Zz]|[+-]([01]\d|2[0-3]):[0-5]\d))");
  return std::regex_match(text, shape);
}

PlatformEntry entry_from(const nlohmann::json& object, const std::string& where) {
  if (!object.is_object()) throw UpdateError("the entry" + where + " is not an object");
  return {required_string(object, "url", where), required_string(object, "signature", where)};
}

}  // namespace

UpdateManifest parse_manifest(std::string_view body) {
  nlohmann::json document = nlohmann::json::parse(body, nullptr, false);
  if (document.is_discarded()) throw UpdateError("the response is not valid JSON");
  if (!document.is_object()) throw UpdateError("the response is not a JSON object");

  UpdateManifest manifest;
  const char* version_field = document.contains("version") ? "version" : "name";
  manifest.version_text = required_string(document, version_field, "");
  auto version = SemanticVersion::parse(manifest.version_text);
  if (!version) throw UpdateError("`" + manifest.version_text + "` is not a semantic version");
  manifest.version = *version;
  manifest.notes = optional_string(document, "notes");
  manifest.pub_date = optional_string(document, "pub_date");
  if (!manifest.pub_date.empty() && !is_rfc3339(manifest.pub_date)) {
    throw UpdateError("`pub_date` \"" + manifest.pub_date + "\" is not an RFC 3339 time");
  }
  if (auto platforms = document.find("platforms"); platforms != document.end() && !platforms->is_null()) {
    if (!platforms->is_object()) throw UpdateError("field `platforms` is not an object");
    manifest.platforms = *platforms;
  } else {
    manifest.single = entry_from(document, "");
  }
  return manifest;
}

PlatformEntry choose_platform(const UpdateManifest& manifest, const std::vector<std::string>& keys) {
  if (manifest.single) return *manifest.single;
  for (const auto& key : keys) {
    if (auto it = manifest.platforms->find(key); it != manifest.platforms->end()) {
      return entry_from(*it, " of platform `" + key + "`");
    }
  }
  std::string tried;
  for (const auto& key : keys) tried += (tried.empty() ? "`" : ", `") + key + "`";
  throw UpdateError("the release has no entry for this platform (tried " + tried + ") in its platforms " +
                    manifest.platforms->dump());
}

}  // namespace morvantile::updates
