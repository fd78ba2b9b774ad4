#include "http/problem.hpp"

namespace morvantile::http {

Problem::Problem(int status, std::string code, std::string title, std::string detail)
    : std::runtime_error(code + ": " + detail),
      status_(status),
      code_(std::move(code)),
      title_(std::move(title)),
      detail_(std::move(detail)) {}

Problem& Problem::with_error(FieldError error) {
  errors_.push_back(std::move(error));
  return *this;
}

Problem& Problem::with(const std::string& member, nlohmann::json value) {
  extensions_[member] = std::move(value);
  return *this;
}

nlohmann::json Problem::body(const std::string& trace_id) const {
  nlohmann::json errors = nlohmann::json::array();
  for (const auto& e : errors_) errors.push_back({{"field", e.field}, {"code", e.code}, {"message", e.message}});
  nlohmann::json body = extensions_;
  body["type"] = "about:blank";
  body["title"] = title_;
  body["status"] = status_;
  body["detail"] = detail_;
  body["code"] = code_;
  body["errors"] = std::move(errors);
  body["traceId"] = trace_id;
  return body;
}

Problem Problem::bad_request(std::string detail) {
  return Problem(400, "bad_request", "Bad request", std::move(detail));
}

Problem Problem::invalid(std::vector<FieldError> errors) {
  std::string detail = errors.size() == 1 ? errors.front().message : "Some fields are not valid.";
  Problem problem(400, "invalid", "Invalid request", std::move(detail));
  problem.errors_ = std::move(errors);
  return problem;
}

Problem Problem::invalid(std::string field, std::string message) {
  return invalid({FieldError{std::move(field), "invalid", std::move(message)}});
}

Problem Problem::unauthorized() {
  return Problem(401, "unauthorized", "Unauthorized", "Sign in to continue.");
}

Problem Problem::forbidden(std::string detail) {
  return Problem(403, "forbidden", "Forbidden", std::move(detail));
}

Problem Problem::not_found(std::string detail) {
  return Problem(404, "not_found", "Not found", std::move(detail));
}

Problem Problem::conflict(std::string detail) {
  return Problem(409, "conflict", "Conflict", std::move(detail));
}

Problem Problem::too_large(std::size_t limit_bytes) {
  return Problem(413, "too_large", "Request too large",
                 "The request body is larger than " + std::to_string(limit_bytes) + " bytes.")
      .with("limit", limit_bytes);
}

Problem Problem::rate_limited(std::string detail) {
  return Problem(429, "rate_limited", "Too many requests", std::move(detail));
}

Problem Problem::internal() {
  return Problem(500, "internal", "Internal error", "The server couldn't finish this. Try again in a moment.");
}

Problem Problem::unavailable(std::string detail) {
  return Problem(503, "unavailable", "Unavailable", std::move(detail));
}

}  // namespace morvantile::http
