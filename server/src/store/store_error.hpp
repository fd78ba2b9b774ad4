#pragma once
// Failures of the store, with the kinds that callers act on.
#include <stdexcept>
#include <string>

namespace morvantile::store {

class StoreError : public std::runtime_error {
 public:
  enum class Kind {
    other,
    unique_violation,       // a unique or primary key constraint refused the row
    foreign_key_violation,  // a referenced row is missing, or still referenced
    serialization_failure,  // the engine asks to run the transaction again
    unavailable,            // the database cannot be reached
    invalid_value,          // a value sent has the wrong form for its column (text for a number, say)
  };
  StoreError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace morvantile::store
