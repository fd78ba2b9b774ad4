#include "http/request.hpp"

#include "http/percent_encoding.hpp"
#include "http/problem.hpp"

#include <strings.h>

#include <algorithm>
#include <stdexcept>

namespace morvantile::http {

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
  int c = strncasecmp(a.data(), b.data(), std::min(a.size(), b.size()));
  return c < 0 || (c == 0 && a.size() < b.size());
}

std::optional<std::string> Request::header(std::string_view name) const {
  auto it = headers.find(name);
  if (it == headers.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> Request::query_param(std::string_view name) const {
  auto it = query.find(std::string(name));
  if (it == query.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> Request::query_values(std::string_view name) const {
  std::vector<std::string> values;
  auto [first, last] = query.equal_range(std::string(name));
  for (auto it = first; it != last; ++it) values.push_back(it->second);
  return values;
}

std::optional<std::string> Request::cookie(std::string_view name) const {
  auto it = cookies.find(std::string(name));
  if (it == cookies.end()) return std::nullopt;
  return it->second;
}

const std::string& Request::path_param(std::string_view name) const {
  auto it = path_params.find(std::string(name));
  if (it == path_params.end()) throw std::out_of_range("no path parameter " + std::string(name));
  return it->second;
}

const std::string& Request::account() const {
  if (!account_id) throw Problem::unauthorized();
  return *account_id;
}

Request Request::from_target(std::string method, std::string target) {
  Request request;
  request.method = std::move(method);
  request.target = std::move(target);
  std::string_view view = request.target;
  auto question = view.find('?');
  std::string_view raw_path = view.substr(0, question);
  auto decoded = percent_decode(raw_path);
  if (!decoded) throw Problem::bad_request("The address has a broken percent escape.");
  request.path = std::move(*decoded);
  if (question != std::string_view::npos) {
    std::string_view rest = view.substr(question + 1);
    while (!rest.empty()) {
      auto amp = rest.find('&');
      std::string_view pair = rest.substr(0, amp);
      rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
      if (pair.empty()) continue;
      auto eq = pair.find('=');
      auto name = percent_decode(pair.substr(0, eq), true);
      auto value = eq == std::string_view::npos ? std::optional<std::string>("")
                                                : percent_decode(pair.substr(eq + 1), true);
      if (!name || !value) throw Problem::bad_request("The query has a broken percent escape.");
      request.query.emplace(std::move(*name), std::move(*value));
    }
  }
  return request;
}

void Request::parse_cookies() {
  cookies.clear();
  auto [first, last] = headers.equal_range(std::string_view("Cookie"));
  for (auto it = first; it != last; ++it) {
    std::string_view rest = it->second;
    while (!rest.empty()) {
      auto semi = rest.find(';');
      std::string_view pair = rest.substr(0, semi);
      rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
      while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
      while (!pair.empty() && pair.back() == ' ') pair.remove_suffix(1);
      auto eq = pair.find('=');
      if (eq == std::string_view::npos || eq == 0) continue;
      std::string_view value = pair.substr(eq + 1);
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      cookies.emplace(std::string(pair.substr(0, eq)), std::string(value));  // first one wins
    }
  }
}

}  // namespace morvantile::http
