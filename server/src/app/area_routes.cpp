#include "app/area_routes.hpp"

#include <stdexcept>

namespace morvantile::app {

AreaRoutes::AreaRoutes(AppContext& app, http::Access access) : app_(app), access_(access) {
  if (access == http::Access::public_route) throw std::logic_error("area routes are for signed-in accounts");
}

void AreaRoutes::read(std::string method, std::string path_template, ScopedHandler handler,
                      http::RouteOptions options) {
  add(std::move(method), std::move(path_template), std::move(handler), options, false);
}

void AreaRoutes::write(std::string method, std::string path_template, ScopedHandler handler,
                       http::RouteOptions options) {
  add(std::move(method), std::move(path_template), std::move(handler), options, true);
}

void AreaRoutes::add(std::string method, std::string path_template, ScopedHandler handler, http::RouteOptions options,
                     bool writes) {
  auto& store = app_.store;
  app_.router.add(
      std::move(method), std::move(path_template), access_,
      [&store, handler = std::move(handler), writes](http::Request& request) {
        auto in_scope = [&](store::Tx& tx) {
          store::AccountScope scope(tx, request.account());
          return handler(request, scope);
        };
        return writes ? store.transaction(in_scope) : store.read(in_scope);
      },
      options);
}

}  // namespace morvantile::app
