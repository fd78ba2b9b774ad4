#pragma once
// Cross-origin access for the desktop program's app-private origins only. They
// send a bearer token, never cookies, so no credentials are allowed.
#include "http/request.hpp"
#include "http/response.hpp"

#include <optional>
#include <string_view>

namespace morvantile::http {

bool is_app_origin(std::string_view origin);
bool is_preflight(const Request& request);
// The answer to a preflight: 204 with the allowed methods and headers for an
// app origin, else 403 forbidden.
Response preflight_response(const Request& request);
// Adds Access-Control-Allow-Origin for an app origin, and Vary: Origin.
void add_cors_headers(const Request& request, Response& response);

}  // namespace morvantile::http
