#pragma once
// Signed-in routes of a feature area whose handlers run inside one store
// transaction with the request's account scope, so no handler opens either
// itself and none can forget the account:
//
//   AreaRoutes routes(app);
//   routes.read("GET", "/api/note-tags", list_tags);      // a read-only transaction
//   routes.write("POST", "/api/note-tags", create_tag);   // a read-write transaction
//
//   Response list_tags(http::Request& request, store::AccountScope& scope);
//
// Routes for administrators only (every `/api/admin/` operation) come from
// `AreaRoutes admin(app, http::Access::administrators)`: the router answers
// 403 to any other account before the handler runs.
//
// A write may run its handler more than once when the database asks for a
// retry, so a handler has no effects outside the transaction; reading the
// request body inside it is fine. Routes that need more (streams, public
// access, work after commit) register with the router directly.
#include <functional>
#include <string>

#include "app/app_context.hpp"
#include "store/account_scope.hpp"

namespace morvantile::app {

using ScopedHandler = std::function<http::Response(http::Request&, store::AccountScope&)>;

class AreaRoutes {
 public:
  // Throws std::logic_error for public access: these routes have an account.
  explicit AreaRoutes(AppContext& app, http::Access access = http::Access::signed_in);

  void read(std::string method, std::string path_template, ScopedHandler handler, http::RouteOptions options = {});
  void write(std::string method, std::string path_template, ScopedHandler handler, http::RouteOptions options = {});

 private:
  void add(std::string method, std::string path_template, ScopedHandler handler, http::RouteOptions options,
           bool writes);

  AppContext& app_;
  http::Access access_;
};

}  // namespace morvantile::app
