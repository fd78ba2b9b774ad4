#include "main/shell_commands.h"
#include "window/zoom_step.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace morvantile {
namespace {

struct StepCase {
  double from;
  int step;
  double to;
};

class ZoomStepping : public testing::TestWithParam<StepCase> {};

TEST_P(ZoomStepping, StepsByATenthWithinBounds) {
  EXPECT_NEAR(window::next_zoom(GetParam().from, static_cast<std::int8_t>(GetParam().step)), GetParam().to, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Steps, ZoomStepping,
                         testing::Values(StepCase{1.0, 5, 1.1}, StepCase{1.0, 1, 1.1}, StepCase{1.0, 127, 1.1},
                                         StepCase{1.0, -128, 0.9}, StepCase{0.5, -1, 0.5}, StepCase{3.0, 1, 3.0},
                                         StepCase{2.95, 1, 3.0}, StepCase{0.55, -3, 0.5}, StepCase{2.4, 0, 1.0},
                                         StepCase{0.5, 0, 1.0}));

class RecordingWebview : public CallerWebview {
 public:
  std::optional<std::string> set_zoom(double factor) override {
    applied.push_back(factor);
    return unreachable ? std::optional<std::string>("the webview is gone") : std::nullopt;
  }
  std::vector<double> applied;
  bool unreachable = false;
};

CommandResult call(const CommandTable& table, std::string_view name, const nlohmann::json& args,
                   CallerWebview& caller) {
  std::optional<CommandResult> answer;
  table.dispatch(name, args, caller, [&](CommandResult result) { answer = std::move(result); });
  EXPECT_TRUE(answer.has_value()) << "no reply for " << name;
  return answer.value_or(CommandError::message("no reply"));
}

std::string error_text(const CommandResult& result) {
  auto* error = std::get_if<CommandError>(&result);
  return error ? error->text() : "<no error>";
}

TEST(ZoomCommand, RepeatedStepsApplyEachStoredFactorAndStopAtTheBound) {
  ShellState state;
  RecordingWebview webview;
  auto table = shell_commands(state, [] {});
  for (int i = 0; i < 25; ++i) call(table, "zoom", {{"step", 1}}, webview);
  ASSERT_EQ(webview.applied.size(), 25u);
  EXPECT_NEAR(webview.applied[0], 1.1, 1e-9);
  EXPECT_NEAR(webview.applied[1], 1.2, 1e-9);
  EXPECT_DOUBLE_EQ(webview.applied.back(), 3.0);
  EXPECT_DOUBLE_EQ(state.zoom.factor, 3.0);
  auto reset = call(table, "zoom", {{"step", 0}}, webview);
  EXPECT_EQ(std::get<nlohmann::json>(reset), nlohmann::json(nullptr));
  EXPECT_DOUBLE_EQ(state.zoom.factor, 1.0);
}

TEST(ZoomCommand, UnreachableWebviewFailsButKeepsTheNewFactor) {
  ShellState state;
  RecordingWebview webview;
  webview.unreachable = true;
  auto table = shell_commands(state, [] {});
  EXPECT_EQ(error_text(call(table, "zoom", {{"step", -1}}, webview)), "the webview is gone");
  EXPECT_NEAR(state.zoom.factor, 0.9, 1e-9);
}

class ZoomArguments : public testing::TestWithParam<const char*> {};

TEST_P(ZoomArguments, RejectsBeforeZooming) {
  ShellState state;
  RecordingWebview webview;
  auto table = shell_commands(state, [] {});
  auto result = call(table, "zoom", nlohmann::json::parse(GetParam()), webview);
  ASSERT_TRUE(std::holds_alternative<CommandError>(result)) << GetParam();
  EXPECT_EQ(std::get<CommandError>(result).kind(), CommandError::Kind::framework);
  EXPECT_NE(error_text(result).find("zoom"), std::string::npos);
  EXPECT_TRUE(webview.applied.empty());
  EXPECT_DOUBLE_EQ(state.zoom.factor, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Malformed, ZoomArguments,
                         testing::Values(R"({})", R"({"stp": 1})", R"({"step": 128})", R"({"step": -129})",
                                         R"({"step": 18446744073709551615})", R"({"step": 1.5})",
                                         R"({"step": "1"})", R"({"step": true})", R"({"step": null})",
                                         R"([1])", R"(1)"));

TEST(ZoomArguments, AcceptsTheWholeSignedByteRange) {
  ShellState state;
  RecordingWebview webview;
  auto table = shell_commands(state, [] {});
  for (int step : {-128, 127}) {
    EXPECT_TRUE(std::holds_alternative<nlohmann::json>(call(table, "zoom", {{"step", step}}, webview))) << step;
  }
}

TEST(Dispatcher, UnknownNamesFailAndOthersKeepWorking) {
  ShellState state;
  RecordingWebview webview;
  int leaves = 0;
  auto table = shell_commands(state, [&] { ++leaves; });
  for (const char* name : {"session_token", "start_sign_in", "update_ready", "Quit", "quit ", ""}) {
    auto result = call(table, name, nlohmann::json::object(), webview);
    ASSERT_TRUE(std::holds_alternative<CommandError>(result)) << name;
    EXPECT_EQ(std::get<CommandError>(result).kind(), CommandError::Kind::framework);
  }
  EXPECT_EQ(error_text(call(table, "nope", nlohmann::json::object(), webview)), "command nope not found");
  EXPECT_EQ(std::get<nlohmann::json>(call(table, "quit", nlohmann::json::object(), webview)), nullptr);
  EXPECT_EQ(leaves, 1);
}

TEST(CommandErrorText, OnlyKeychainErrorsArePrefixed) {
  EXPECT_EQ(CommandError::keychain("locked").text(), "keychain: locked");
  EXPECT_EQ(CommandError::opener("no handler").text(), "no handler");
}

}  // namespace
}  // namespace morvantile
