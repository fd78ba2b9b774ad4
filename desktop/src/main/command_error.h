// The one error type of every fallible command; the page sees its text.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <variant>

namespace morvantile {

class CommandError {
 public:
  enum class Kind { message, keychain, opener, updater, framework };

  static CommandError message(std::string text) { return {Kind::message, std::move(text)}; }
  static CommandError keychain(std::string store_error) { return {Kind::keychain, std::move(store_error)}; }
  static CommandError opener(std::string opener_error) { return {Kind::opener, std::move(opener_error)}; }
  static CommandError updater(std::string updater_error) { return {Kind::updater, std::move(updater_error)}; }
  static CommandError framework(std::string framework_error) { return {Kind::framework, std::move(framework_error)}; }

  Kind kind() const { return kind_; }
  // What the page is told.
  std::string text() const { return kind_ == Kind::keychain ? "keychain: " + detail_ : detail_; }

 private:
  CommandError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

  Kind kind_;
  std::string detail_;
};

// A command's answer: its JSON result, or the error.
using CommandResult = std::variant<nlohmann::json, CommandError>;

}  // namespace morvantile
