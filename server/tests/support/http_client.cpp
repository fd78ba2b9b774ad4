#include "http_client.hpp"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace morvantile::testing {

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string trim(std::string_view text) {
  auto start = text.find_first_not_of(" \t\r\n");
  auto end = text.find_last_not_of(" \t\r\n");
  return start == std::string_view::npos ? "" : std::string(text.substr(start, end - start + 1));
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* target) {
  std::string_view line(data, size * count);
  auto* response = static_cast<HttpResponse*>(target);
  if (line.rfind("HTTP/", 0) == 0) {
    response->headers.clear();  // a new answer (after 100 Continue, say)
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    response->headers.emplace(lower(std::string(line.substr(0, colon))), trim(line.substr(colon + 1)));
  }
  return size * count;
}

}  // namespace

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  auto it = headers.find(lower(std::string(name)));
  if (it == headers.end()) return std::nullopt;
  return it->second;
}

nlohmann::json HttpResponse::json() const { return nlohmann::json::parse(body); }

HttpClient::HttpClient(std::string base_url) : base_url_(std::move(base_url)) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  curl_ = curl_easy_init();
  if (!curl_) throw std::runtime_error("curl_easy_init failed");
}

HttpClient::~HttpClient() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

HttpResponse HttpClient::get(const std::string& path, const Headers& headers) { return request("GET", path, {}, {}, headers); }
HttpResponse HttpClient::del(const std::string& path, const Headers& headers) { return request("DELETE", path, {}, {}, headers); }
HttpResponse HttpClient::post(const std::string& path, const nlohmann::json& body, const Headers& headers) {
  return request("POST", path, body.dump(), "application/json", headers);
}
HttpResponse HttpClient::patch(const std::string& path, const nlohmann::json& body, const Headers& headers) {
  return request("PATCH", path, body.dump(), "application/json", headers);
}
HttpResponse HttpClient::put(const std::string& path, const nlohmann::json& body, const Headers& headers) {
  return request("PUT", path, body.dump(), "application/json", headers);
}

HttpResponse HttpClient::request(const std::string& method, const std::string& path, const std::string& body,
                                 const std::string& content_type, const Headers& headers) {
  CURL* curl = static_cast<CURL*>(curl_);
  curl_easy_reset(curl);
  std::string url = base_url_ + path;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else if (method != "GET" || !body.empty()) {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  if (!body.empty() || (method != "GET" && method != "HEAD" && method != "DELETE")) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  std::map<std::string, std::string> all;  // lower-case name -> "Name: value"
  auto put_header = [&](const std::string& name, const std::string& value) {
    if (value.empty()) all.erase(lower(name));
    else all[lower(name)] = name + ": " + value;
  };
  if (!content_type.empty()) put_header("Content-Type", content_type);
  else all["content-type"] = "Content-Type:";  // none, rather than curl's form type
  for (const auto& [name, value] : default_headers_) put_header(name, value);
  if (!cookies_.empty()) {
    std::string cookie;
    for (const auto& [name, value] : cookies_) cookie += (cookie.empty() ? "" : "; ") + name + "=" + value;
    put_header("Cookie", cookie);
  }
  for (const auto& [name, value] : headers) all[lower(name)] = value.empty() ? name + ":" : name + ": " + value;
  curl_slist* list = nullptr;
  for (const auto& [key, line] : all) list = curl_slist_append(list, line.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);

  HttpResponse response;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
  CURLcode code = curl_easy_perform(curl);
  curl_slist_free_all(list);
  if (code != CURLE_OK) throw std::runtime_error(method + " " + path + ": " + curl_easy_strerror(code));
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);

  auto [first, last] = response.headers.equal_range("set-cookie");
  for (auto it = first; it != last; ++it) {
    std::string_view text = it->second;
    std::string_view pair = text.substr(0, text.find(';'));
    auto eq = pair.find('=');
    if (eq == std::string_view::npos) continue;
    std::string name = trim(pair.substr(0, eq)), value = trim(pair.substr(eq + 1));
    std::string attributes = lower(std::string(text));
    bool expired = attributes.find("max-age=0") != std::string::npos || attributes.find("max-age=-") != std::string::npos;
    if (expired || value.empty()) cookies_.erase(name);
    else cookies_[name] = value;
  }
  return response;
}

void HttpClient::set_header(const std::string& name, const std::string& value) {
  if (value.empty()) default_headers_.erase(name);
  else default_headers_[name] = value;
}

std::optional<std::string> HttpClient::cookie(const std::string& name) const {
  auto it = cookies_.find(name);
  if (it == cookies_.end()) return std::nullopt;
  return it->second;
}

void HttpClient::set_cookie(const std::string& name, const std::string& value) { cookies_[name] = value; }
void HttpClient::clear_cookies() { cookies_.clear(); }
void HttpClient::set_timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

}  // namespace morvantile::testing
