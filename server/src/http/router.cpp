#include "http/router.hpp"

#include "http/problem.hpp"

#include <algorithm>
#include <numeric>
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

bool matches(const Route& route, const std::vector<std::string_view>& given) {
  if (route.segments.size() != given.size()) return false;
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (route.segments[i] == "{}") {
      if (given[i].empty()) return false;
    } else if (route.segments[i] != given[i]) {
      return false;
    }
  }
  return true;
}

std::size_t parameter_count(const Route& route) {
  return static_cast<std::size_t>(std::count(route.segments.begin(), route.segments.end(), "{}"));
}

}  // namespace

void Router::add(std::string method, std::string path_template, Access access, Handler handler,
                 RouteOptions options) {
  if (path_template.empty() || path_template.front() != '/')
    throw std::logic_error("route template must start with /: " + path_template);
  Route route{"", path_template, access, std::move(handler), options, {}, {}};
  for (auto segment : segments(path_template)) {
    bool braces = segment.find_first_of("{}") != std::string_view::npos;
    if (braces && !is_parameter(segment)) throw std::logic_error("bad route parameter in " + path_template);
    route.segments.emplace_back(braces ? "{}" : segment);
    if (braces) route.parameter_names.emplace_back(segment.substr(1, segment.size() - 2));
  }
  std::transform(method.begin(), method.end(), method.begin(), ::toupper);
  route.method = std::move(method);
  // Two templates that match the same paths, such as /a/{x} and /a/{y}, clash.
  for (const auto& existing : routes_)
    if (existing.method == route.method && existing.segments == route.segments)
      throw std::logic_error("route defined twice: " + route.method + " " + path_template);
  routes_.push_back(std::move(route));
  // A literal segment wins over a parameter: /api/notes/trash beats /api/notes/{noteId}.
  match_order_.resize(routes_.size());
  std::iota(match_order_.begin(), match_order_.end(), 0);
  std::stable_sort(match_order_.begin(), match_order_.end(), [&](std::size_t a, std::size_t b) {
    return parameter_count(routes_[a]) < parameter_count(routes_[b]);
  });
}

RouteMatch Router::match(std::string_view method, std::string_view path) const {
  RouteMatch result;
  auto given = segments(path);
  const std::vector<std::string>* best_shape = nullptr;
  const Route* head_fallback = nullptr;
  for (std::size_t index : match_order_) {
    const Route& route = routes_[index];
    if (!matches(route, given)) continue;
    if (best_shape && route.segments != *best_shape) continue;  // only the best template's methods
    best_shape = &route.segments;
    if (route.method == method && !result.route) result.route = &route;
    if (method == "HEAD" && route.method == "GET") head_fallback = &route;
    result.allowed.push_back(route.method);
  }
  if (!result.route) result.route = head_fallback;
  if (result.route) {
    result.allowed.clear();
    std::size_t parameter = 0;
    for (std::size_t i = 0; i < given.size(); ++i)
      if (result.route->segments[i] == "{}")
        result.params.emplace(result.route->parameter_names[parameter++], std::string(given[i]));
  }
  return result;
}

void Router::set_authenticator(std::shared_ptr<Authenticator> authenticator) {
  authenticator_ = std::move(authenticator);
}

void Router::set_administrator_check(AdministratorCheck check) { administrator_check_ = std::move(check); }

Response Router::dispatch(const RouteMatch& match, Request& request) const {
  if (!match.route) throw std::logic_error("dispatch without a route");
  request.path_params = match.params;
  if (authenticator_) request.account_id = authenticator_->authenticate(request);
  if (match.route->access != Access::public_route && !request.account_id) throw Problem::unauthorized();
  if (match.route->access == Access::administrators &&
      !(administrator_check_ && administrator_check_(*request.account_id)))
    throw Problem::forbidden("Only administrators can do this.");
  return match.route->handler(request);
}

}  // namespace morvantile::http
