#include "http/router.hpp"

#include "http/problem.hpp"

#include <algorithm>
#include <stdexcept>

namespace morvantile::http {

namespace {

std::vector<std::string_view> segments(std::string_view path) {
  std::vector<std::string_view> parts;
  if (path.empty() || path.front() != '/') return parts;
  path.remove_prefix(1);
  while (true) {
    auto slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

bool is_parameter(std::string_view segment) {
  return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

// Matches `path` against `path_template`; fills `params` on success.
bool matches(std::string_view path_template, std::string_view path, std::map<std::string, std::string>& params) {
  auto wanted = segments(path_template);
  auto given = segments(path);
  if (wanted.size() != given.size()) return false;
  std::map<std::string, std::string> found;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (is_parameter(wanted[i])) {
      if (given[i].empty()) return false;
      found.emplace(std::string(wanted[i].substr(1, wanted[i].size() - 2)), std::string(given[i]));
    } else if (wanted[i] != given[i]) {
      return false;
    }
  }
  params = std::move(found);
  return true;
}

// Two templates that match the same paths, such as /a/{x} and /a/{y}.
std::string shape_of(std::string_view path_template) {
  std::string shape;
  for (auto segment : segments(path_template)) shape += "/" + std::string(is_parameter(segment) ? "{}" : segment);
  return shape;
}

}  // namespace

void Router::add(std::string method, std::string path_template, Access access, Handler handler,
                 RouteOptions options) {
  if (path_template.empty() || path_template.front() != '/')
    throw std::logic_error("route template must start with /: " + path_template);
  for (auto segment : segments(path_template)) {
    bool braces = segment.find_first_of("{}") != std::string_view::npos;
    if (braces && !is_parameter(segment)) throw std::logic_error("bad route parameter in " + path_template);
  }
  std::transform(method.begin(), method.end(), method.begin(), ::toupper);
  for (const auto& route : routes_)
    if (route.method == method && shape_of(route.path_template) == shape_of(path_template))
      throw std::logic_error("route defined twice: " + method + " " + path_template);
  routes_.push_back(Route{std::move(method), std::move(path_template), access, std::move(handler), options});
}

RouteMatch Router::match(std::string_view method, std::string_view path) const {
  RouteMatch result;
  // A literal segment wins over a parameter: try templates with fewer
  // parameters first, so /api/notes/trash beats /api/notes/{noteId}.
  std::vector<const Route*> candidates;
  for (const auto& route : routes_) candidates.push_back(&route);
  std::stable_sort(candidates.begin(), candidates.end(), [](const Route* a, const Route* b) {
    return std::count(a->path_template.begin(), a->path_template.end(), '{') <
           std::count(b->path_template.begin(), b->path_template.end(), '{');
  });
  std::string matched_shape;
  for (const Route* route : candidates) {
    std::map<std::string, std::string> params;
    if (!matches(route->path_template, path, params)) continue;
    std::string shape = shape_of(route->path_template);
    if (!matched_shape.empty() && shape != matched_shape) continue;  // only the best template's methods
    matched_shape = shape;
    if (route->method == method || (method == "HEAD" && route->method == "GET" && !result.route)) {
      if (!result.route || route->method == method) {
        result.route = route;
        result.params = std::move(params);
      }
    }
    result.allowed.push_back(route->method);
  }
  if (result.route) result.allowed.clear();
  return result;
}

void Router::set_authenticator(std::shared_ptr<Authenticator> authenticator) {
  authenticator_ = std::move(authenticator);
}

Response Router::dispatch(const RouteMatch& match, Request& request) const {
  if (!match.route) throw std::logic_error("dispatch without a route");
  request.path_params = match.params;
  if (authenticator_) request.account_id = authenticator_->authenticate(request);
  if (match.route->access == Access::signed_in && !request.account_id) throw Problem::unauthorized();
  return match.route->handler(request);
}

}  // namespace morvantile::http
