#pragma once
// Routes by method and path template (`/api/notes/{noteId}`), as written in the
// API contract. The route table is readable so the contract test can compare.
#include "http/authenticator.hpp"
#include "http/request.hpp"
#include "http/response.hpp"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morvantile::http {

using Handler = std::function<Response(Request&)>;

// `administrators`: signed in, and the administrator check (installed by the
// application) accepts the account; without a check nobody passes.
enum class Access { public_route, signed_in, administrators };

using AdministratorCheck = std::function<bool(const std::string& account_id)>;

inline constexpr std::size_t default_body_limit = 1024 * 1024;

struct RouteOptions {
  std::size_t body_limit = default_body_limit;  // bytes of request body accepted
  // Uploads: the body is streamed to a file in the server's spool folder
  // (`Request::body_file`) instead of being held in memory, and the limit
  // comes from `body_limit_for`, which sees the request head (method,
  // target, query, headers; no body) and may throw a Problem to refuse the
  // request before any body byte is read. The spool file is removed after
  // the answer unless the handler moved it away.
  bool body_to_file = false;
  std::function<std::size_t(const Request&)> body_limit_for;
};

struct Route {
  std::string method;
  std::string path_template;
  Access access;
  Handler handler;
  RouteOptions options;
  std::vector<std::string> segments;  // of the template, "{}" for a parameter
  std::vector<std::string> parameter_names;
};

struct RouteMatch {
  const Route* route = nullptr;             // null: no route for this method
  std::map<std::string, std::string> params;
  std::vector<std::string> allowed;         // methods of the path when `route` is null
};

class Router {
 public:
  // Throws std::logic_error on a duplicate method and template, or a bad template.
  void add(std::string method, std::string path_template, Access access, Handler handler,
           RouteOptions options = {});

  RouteMatch match(std::string_view method, std::string_view path) const;
  const std::vector<Route>& routes() const { return routes_; }

  void set_authenticator(std::shared_ptr<Authenticator> authenticator);
  void set_administrator_check(AdministratorCheck check);
  Authenticator* authenticator() const { return authenticator_.get(); }

  // Runs the matched route: authentication for non-public routes, 403
  // "Only administrators can do this." on administrators' routes for anyone
  // else, then the handler. Problems and other exceptions propagate.
  Response dispatch(const RouteMatch& match, Request& request) const;

 private:
  std::vector<Route> routes_;
  std::vector<std::size_t> match_order_;  // fewer parameters first
  std::shared_ptr<Authenticator> authenticator_;
  AdministratorCheck administrator_check_;
};

}  // namespace morvantile::http
