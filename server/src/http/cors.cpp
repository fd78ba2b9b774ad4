#include "http/cors.hpp"

#include "http/problem.hpp"

namespace morvantile::http {

bool is_app_origin(std::string_view origin) {
  return origin == "morvantile-app://localhost" || origin == "https://morvantile-app.localhost";
}

bool is_preflight(const Request& request) {
  return request.method == "OPTIONS" && request.header("Origin") && request.header("Access-Control-Request-Method");
}

Response preflight_response(const Request& request) {
  auto origin = request.header("Origin");
  if (!origin || !is_app_origin(*origin)) throw Problem::forbidden("This origin may not call the API.");
  // Allow-Origin and Vary come from add_cors_headers, as on every answer;
  // browsers refuse an Allow-Origin given twice.
  Response response = Response::no_content();
  response.header("Access-Control-Allow-Methods", "GET, HEAD, POST, PUT, PATCH, DELETE")
      .header("Access-Control-Allow-Headers", "Authorization, Content-Type, traceparent, baggage")
      .header("Access-Control-Max-Age", "600");
  return response;
}

void add_cors_headers(const Request& request, Response& response) {
  response.header("Vary", "Origin");
  auto origin = request.header("Origin");
  if (origin && is_app_origin(*origin)) response.header("Access-Control-Allow-Origin", *origin);
}

}  // namespace morvantile::http
