#pragma once
// An error answer in problem-details form. Handlers throw a Problem; the server
// turns it into an `application/problem+json` body with the request's trace id.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace morvantile::http {

struct FieldError {
  std::string field;
  std::string code;     // snake_case, "invalid" unless more precise
  std::string message;  // a sentence for people
};

class Problem : public std::runtime_error {
 public:
  Problem(int status, std::string code, std::string title, std::string detail);

  int status() const { return status_; }
  const std::string& code() const { return code_; }
  const std::string& title() const { return title_; }
  const std::string& detail() const { return detail_; }
  const std::vector<FieldError>& errors() const { return errors_; }
  const nlohmann::json& extensions() const { return extensions_; }

  // Builders, chainable on a temporary: throw Problem::conflict("...").with("email", e);
  Problem& with_error(FieldError error);
  Problem& with(const std::string& member, nlohmann::json value);

  // The body sent to the client (members `type` to `traceId`, then extensions).
  nlohmann::json body(const std::string& trace_id) const;

  static Problem bad_request(std::string detail);                 // 400 bad_request
  static Problem invalid(std::vector<FieldError> errors);          // 400 invalid
  static Problem invalid(std::string field, std::string message);  // 400 invalid, one field
  static Problem unauthorized();                                   // 401 unauthorized
  static Problem forbidden(std::string detail);                    // 403 forbidden
  static Problem not_found(std::string detail = "This was not found.");  // 404 not_found
  static Problem conflict(std::string detail);                     // 409 conflict
  static Problem too_large(std::size_t limit_bytes);               // 413 too_large
  static Problem rate_limited(std::string detail);                 // 429 rate_limited
  static Problem internal();                                       // 500 internal
  static Problem unavailable(std::string detail);                  // 503 unavailable

 private:
  int status_;
  std::string code_;
  std::string title_;
  std::string detail_;
  std::vector<FieldError> errors_;
  nlohmann::json extensions_ = nlohmann::json::object();
};

}  // namespace morvantile::http
