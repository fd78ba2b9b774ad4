#pragma once
// Cross-site request forgery protection for cookie-authenticated changes: the
// request's Origin (else its Referer) must be the public origin or the origin
// of the request's own Host.
#include "http/request.hpp"

#include <string>

namespace morvantile::iam {

bool is_safe_method(const std::string& method);

// True when the request names its origin and that origin is ours.
bool comes_from_own_origin(const http::Request& request, const std::string& public_origin);

// True when the request names no origin at all.
bool names_no_origin(const http::Request& request);

// Throws Problem::forbidden unless the change may go ahead. `required` makes a
// request that names no origin fail too (cookie-authenticated changes).
void check_request_origin(const http::Request& request, const std::string& public_origin, bool required);

}  // namespace morvantile::iam
