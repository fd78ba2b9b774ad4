#pragma once
// The problems of sign-in that the web application acts on.
#include "http/problem.hpp"

#include <string>

namespace morvantile::iam {

inline http::Problem invalid_token(std::string detail) {
  return http::Problem(400, "invalid_token", "Invalid sign-in", std::move(detail));
}

inline http::Problem confirmation_required(const std::string& email) {
  http::Problem problem(409, "confirmation_required", "Confirmation required",
                        "This link was requested from another browser.");
  problem.with("email", email);
  return problem;
}

}  // namespace morvantile::iam
