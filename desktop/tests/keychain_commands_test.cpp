#include "auth/keychain_commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace morvantile::auth {
namespace {

// An in-memory keychain that can be told to fail, recording every call.
class MemoryKeychain : public platform::KeychainStore {
 public:
  std::optional<std::string> secret;
  std::optional<std::string> failure;
  std::vector<std::string> calls;

  std::optional<std::string> read() override {
    record("read");
    return secret;
  }
  void write(const std::string& value) override {
    record("write");
    secret = value;
  }
  void erase() override {
    record("erase");
    secret.reset();
  }

 private:
  void record(const char* call) {
    calls.emplace_back(call);
    if (failure) throw platform::KeychainError(*failure);
  }
};

class NoWebview : public CallerWebview {
 public:
  std::optional<std::string> set_zoom(double) override { return std::nullopt; }
};

class KeychainCommands : public testing::Test {
 protected:
  void SetUp() override {
    add_keychain_commands(commands, store, [this](std::function<void()> task) {
      ++blocking_calls;
      task();
    });
  }

  // The command's answer: its JSON, or the page's error text.
  std::variant<nlohmann::json, std::string> call(std::string_view name, nlohmann::json args = nlohmann::json::object()) {
    std::optional<CommandResult> answer;
    NoWebview caller;
    commands.dispatch(name, args, caller, [&](CommandResult result) { answer = std::move(result); });
    EXPECT_TRUE(answer) << name << " answered";
    if (auto* error = std::get_if<CommandError>(&*answer)) return error->text();
    return std::get<nlohmann::json>(*answer);
  }

  std::shared_ptr<MemoryKeychain> store = std::make_shared<MemoryKeychain>();
  CommandTable commands;
  int blocking_calls = 0;
};

using Answer = std::variant<nlohmann::json, std::string>;

TEST_F(KeychainCommands, KeepReadForgetOnTheBlockingPool) {
  EXPECT_EQ(call("session_token"), Answer(nlohmann::json(nullptr)));
  EXPECT_EQ(call("keep_session_token", {{"token", "tok-1_A"}}), Answer(nlohmann::json(nullptr)));
  EXPECT_EQ(call("session_token"), Answer(nlohmann::json("tok-1_A")));
  EXPECT_EQ(call("keep_session_token", {{"token", "tok-2"}}), Answer(nlohmann::json(nullptr)));
  EXPECT_EQ(call("session_token"), Answer(nlohmann::json("tok-2")));
  EXPECT_EQ(call("forget_session_token"), Answer(nlohmann::json(nullptr)));
  EXPECT_EQ(call("forget_session_token"), Answer(nlohmann::json(nullptr)));
  EXPECT_EQ(call("session_token"), Answer(nlohmann::json(nullptr)));
  EXPECT_EQ(blocking_calls, static_cast<int>(store->calls.size())) << "every store call ran on the blocking pool";
}

struct TokenCase {
  std::string name;
  std::string token;
  bool kept;
};

class TokenRule : public KeychainCommands, public testing::WithParamInterface<TokenCase> {};

TEST_P(TokenRule, OnlyTokenTextIsKept) {
  const auto& c = GetParam();
  auto answer = call("keep_session_token", {{"token", c.token}});
  if (c.kept) {
    EXPECT_EQ(answer, Answer(nlohmann::json(nullptr)));
    EXPECT_EQ(store->secret, c.token);
  } else {
    EXPECT_EQ(answer, Answer(std::string("not a session token")));
    EXPECT_TRUE(store->calls.empty()) << "a refused token touches nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(Tokens, TokenRule,
                         testing::Values(TokenCase{"Empty", "", false}, TokenCase{"Space", "abc def", false},
                                         TokenCase{"Chars257", std::string(257, 'A'), false},
                                         TokenCase{"Chars256", std::string(256, 'A'), true},
                                         TokenCase{"OneChar", "x", true},
                                         TokenCase{"NonAsciiLetter", "caf\xc3\xa9", false},
                                         TokenCase{"Newline", "abc\n", false},
                                         TokenCase{"Dot", "abc.def", false}),
                         [](const testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

TEST_F(KeychainCommands, ATokenThatIsNotAStringIsAnArgumentError) {
  for (auto args : {nlohmann::json::object(), nlohmann::json{{"token", 42}}, nlohmann::json{{"token", nullptr}}}) {
    auto answer = call("keep_session_token", args);
    ASSERT_TRUE(std::holds_alternative<std::string>(answer)) << args;
    EXPECT_NE(std::get<std::string>(answer).find("token"), std::string::npos) << std::get<std::string>(answer);
  }
  EXPECT_TRUE(store->calls.empty());
}

TEST_F(KeychainCommands, StoreFailuresAreKeychainErrors) {
  store->failure = "Cannot create an item in a locked collection";
  const std::string expected = "keychain: Cannot create an item in a locked collection";
  EXPECT_EQ(call("session_token"), Answer(expected));
  EXPECT_EQ(call("keep_session_token", {{"token", "abc"}}), Answer(expected));
  EXPECT_EQ(call("forget_session_token"), Answer(expected));
}

}  // namespace
}  // namespace morvantile::auth
