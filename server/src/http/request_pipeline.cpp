#include "http/request_pipeline.hpp"

#include "app/log.hpp"
#include "http/cors.hpp"
#include "http/trace_context.hpp"
#include "store/store_error.hpp"
#include "text/utf8.hpp"

namespace morvantile::http {

bool is_api_path(std::string_view path) { return path == "/api" || path.rfind("/api/", 0) == 0; }

RequestPipeline::RequestPipeline(const Router& router, std::optional<StaticSite> site)
    : router_(router), site_(std::move(site)) {}

std::size_t RequestPipeline::body_limit(std::string_view method, std::string_view path) const {
  auto match = router_.match(method, path);
  return match.route ? match.route->options.body_limit : default_body_limit;
}

const RouteOptions* RequestPipeline::route_options(std::string_view method, std::string_view path,
                                                   std::map<std::string, std::string>* params) const {
  auto match = router_.match(method, path);
  if (params) *params = std::move(match.params);
  return match.route ? &match.route->options : nullptr;
}

std::string RequestPipeline::trace_id_for(const std::optional<std::string>& traceparent) {
  if (traceparent)
    if (auto id = trace_id_from_traceparent(*traceparent)) return *id;
  return fresh_trace_id();
}

Response RequestPipeline::problem_response(const Problem& problem, const std::string& trace_id) {
  Response response = Response::json(problem.body(trace_id), problem.status());
  response.headers.front().second = "application/problem+json";
  return response;
}

void RequestPipeline::log_request(std::string_view method, std::string_view path, int status,
                                  std::chrono::steady_clock::duration duration, std::string_view trace_id) {
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
  // A decoded path may hold any byte: control characters would forge lines.
  std::string safe_path(path);
  for (auto& c : safe_path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  std::string line = std::string(method) + " " + safe_path + " " + std::to_string(status) + " " +
                     std::to_string(micros / 1000) + "." + std::to_string(micros % 1000 / 100) +
                     "ms trace=" + std::string(trace_id);
  app::log_info(line);
}

namespace {
// Path and query values reach the store as text: both engines must see the
// same characters, and PostgreSQL refuses bytes that are not UTF-8 and cuts
// text at U+0000.
bool is_plain_text(std::string_view value) {
  return value.find('\0') == std::string_view::npos && text::is_valid_utf8(value);
}

void check_address_text(const Request& request) {
  bool plain = is_plain_text(request.path);
  for (const auto& [name, value] : request.query) plain = plain && is_plain_text(name) && is_plain_text(value);
  if (!plain) throw Problem::bad_request("The address holds bytes that are not UTF-8 text.");
}
}  // namespace

Response RequestPipeline::route(Request& request) const {
  if (is_preflight(request)) return preflight_response(request);
  if (is_api_path(request.path)) {
    check_address_text(request);
    auto match = router_.match(request.method, request.path);
    if (!match.route) {
      if (match.allowed.empty()) throw Problem::not_found("There is no such API operation.");
      std::string allow;
      for (const auto& method : match.allowed) allow += (allow.empty() ? "" : ", ") + method;
      Response response = problem_response(
          Problem(405, "method_not_allowed", "Method not allowed", request.method + " is not allowed here.")
              .with("allow", match.allowed),
          request.trace_id);
      response.header("Allow", allow);
      return response;
    }
    Response response = router_.dispatch(match, request);
    response.header("Cache-Control", response.header_value("Cache-Control").value_or("no-store"));
    return response;
  }
  if (request.method != "GET" && request.method != "HEAD") {
    Response response = problem_response(
        Problem(405, "method_not_allowed", "Method not allowed", request.method + " is not allowed here.")
            .with("allow", nlohmann::json::array({"GET", "HEAD"})),
        request.trace_id);
    response.header("Allow", "GET, HEAD");
    return response;
  }
  if (!site_) throw Problem::not_found();
  return site_->serve(request);
}

namespace {
// A value of the request that the database refused is the client's fault; an
// unreachable database is a moment's outage; anything else is ours.
Problem store_problem(const store::StoreError& error, const std::string& trace_id) {
  switch (error.kind()) {
    case store::StoreError::Kind::invalid_value:
      app::log_warn("refused a value trace=" + trace_id + ": " + error.what());
      return Problem::bad_request("A value in this request has the wrong form.");
    case store::StoreError::Kind::unavailable:
      app::log_error("database unavailable trace=" + trace_id + ": " + error.what());
      return Problem::unavailable("The database cannot be reached. Try again in a moment.");
    default:
      app::log_error("database error trace=" + trace_id + ": " + error.what());
      return Problem::internal();
  }
}
}  // namespace

Response RequestPipeline::handle(Request& request) const {
  if (request.trace_id.empty()) request.trace_id = trace_id_for(request.header("traceparent"));
  Response response;
  try {
    response = route(request);
  } catch (const Problem& problem) {
    response = problem_response(problem, request.trace_id);
  } catch (const store::StoreError& error) {
    response = problem_response(store_problem(error, request.trace_id), request.trace_id);
  } catch (const std::exception& error) {
    app::log_error("request failed trace=" + request.trace_id + ": " + error.what());
    response = problem_response(Problem::internal(), request.trace_id);
  } catch (...) {
    app::log_error("request failed trace=" + request.trace_id);
    response = problem_response(Problem::internal(), request.trace_id);
  }
  add_cors_headers(request, response);
  return response;
}

}  // namespace morvantile::http
