#pragma once
// Everything between the wire and the handlers, without the transport: trace
// ids, CORS, routing of /api, the web application for other paths, problem
// answers for every failure, and the request log line.
#include "http/problem.hpp"
#include "http/request.hpp"
#include "http/response.hpp"
#include "http/router.hpp"
#include "http/static_site.hpp"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace morvantile::http {

class RequestPipeline {
 public:
  RequestPipeline(const Router& router, std::optional<StaticSite> site);

  // The most body bytes accepted for this method and path.
  std::size_t body_limit(std::string_view method, std::string_view path) const;
  // The options of the route for this method and path (null: none); fills
  // `params` with the path's parameters when given.
  const RouteOptions* route_options(std::string_view method, std::string_view path,
                                    std::map<std::string, std::string>* params = nullptr) const;
  // The trace id for a request with this `traceparent` header (or none).
  static std::string trace_id_for(const std::optional<std::string>& traceparent);

  // Answers one request; never throws. `request.trace_id` is set first.
  Response handle(Request& request) const;
  // The answer for a problem found before a request could be handled.
  static Response problem_response(const Problem& problem, const std::string& trace_id);
  // "GET /api/iam/me 200 3ms trace=..." (the path without its query).
  static void log_request(std::string_view method, std::string_view path, int status,
                          std::chrono::steady_clock::duration duration, std::string_view trace_id);

 private:
  Response route(Request& request) const;

  const Router& router_;
  std::optional<StaticSite> site_;
};

bool is_api_path(std::string_view path);

}  // namespace morvantile::http
