#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "auth/complete.h"
#include "auth/pkce_challenge.h"
#include "auth/random_secret.h"
#include "auth/sign_in_delivery.h"
#include "auth/start_sign_in.h"

namespace morvantile::auth {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string pending_state = "Zr0bPq3k_8xMNk2-yVb7HqG0pW6aL9sTd4eFjC1uXoI";
const std::string pending_verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
const Clock::time_point started = Clock::time_point(1000h);

TEST(Challenge, IsTheS256OfTheVerifierText) {
  // The worked example of the PKCE standard.
  EXPECT_EQ(s256_challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(RandomSecret, Is43Base64UrlCharactersAndFresh) {
  std::set<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    auto secret = random_secret();
    ASSERT_TRUE(secret);
    EXPECT_TRUE(std::regex_match(*secret, std::regex("[A-Za-z0-9_-]{43}"))) << *secret;
    seen.insert(*secret);
  }
  EXPECT_EQ(seen.size(), 8u);
}

std::optional<std::string> query_value(const std::string& address, const std::string& name) {
  std::smatch match;
  if (!std::regex_search(address, match, std::regex("[?&]" + name + "=([^&]*)"))) return std::nullopt;
  return match[1];
}

TEST(StartSignIn, OpensTheApprovalPageWithTheChallengeOfTheKeptVerifier) {
  SignIn sign_in;
  std::vector<std::string> opened;
  auto result = start_sign_in(sign_in, "https://app.example", started, [&](std::string_view url) {
    opened.emplace_back(url);
    return std::optional<std::string>();
  });
  ASSERT_TRUE(std::holds_alternative<nlohmann::json>(result));
  EXPECT_TRUE(std::get<nlohmann::json>(result).is_null());
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_TRUE(sign_in.pending);
  EXPECT_EQ(opened[0], "https://app.example/desktop/sign-in?challenge=" + s256_challenge(sign_in.pending->verifier) +
                           "&state=" + sign_in.pending->state);
  EXPECT_NE(sign_in.pending->verifier, sign_in.pending->state);
  EXPECT_EQ(sign_in.pending->started, started);
}

TEST(StartSignIn, ABrowserThatWillNotStartFailsWithItsTextAndKeepsTheNewSignIn) {
  SignIn sign_in;
  sign_in.pending = Pending{pending_verifier, pending_state, started};
  auto result = start_sign_in(sign_in, "https://app.example", started + 5s,
                              [](std::string_view) { return std::optional<std::string>("no browser"); });
  ASSERT_TRUE(std::holds_alternative<CommandError>(result));
  EXPECT_EQ(std::get<CommandError>(result).kind(), CommandError::Kind::opener);
  EXPECT_EQ(std::get<CommandError>(result).text(), "no browser");
  ASSERT_TRUE(sign_in.pending);
  EXPECT_NE(sign_in.pending->state, pending_state) << "a new start replaces the earlier sign-in";
  EXPECT_EQ(sign_in.pending->started, started + 5s);
}

TEST(StartSignIn, AnEarlierSignInsLinkNoLongerMatches) {
  SignIn sign_in;
  std::vector<std::string> opened;
  auto open = [&](std::string_view url) {
    opened.emplace_back(url);
    return std::optional<std::string>();
  };
  start_sign_in(sign_in, "https://app.example", started, open);
  start_sign_in(sign_in, "https://app.example", started + 1s, open);
  ASSERT_EQ(opened.size(), 2u);
  auto link = [&](const std::string& address) { return "morvantile://auth?code=c1&state=" + *query_value(address, "state"); };
  EXPECT_FALSE(complete(sign_in, link(opened[0]), started + 2s));
  auto verifier = sign_in.pending->verifier;
  auto hand_off = complete(sign_in, link(opened[1]), started + 2s);
  ASSERT_TRUE(hand_off);
  EXPECT_EQ(hand_off->code_verifier, verifier);
}

struct LinkCase {
  std::string name;
  std::string url;
  Clock::duration elapsed;
  std::optional<std::string> code;  // the hand-off's code, or nothing when the link is ignored
};

class CompleteLink : public testing::TestWithParam<LinkCase> {};

TEST_P(CompleteLink, HandsOffOnlyAMatchingTimelyWellFormedLink) {
  const auto& c = GetParam();
  SignIn sign_in;
  sign_in.pending = Pending{pending_verifier, pending_state, started};
  auto hand_off = complete(sign_in, c.url, started + c.elapsed);
  if (c.code) {
    ASSERT_TRUE(hand_off) << c.url;
    EXPECT_EQ(*hand_off, (HandOff{*c.code, pending_verifier, "Morvantile for Linux"}));
    EXPECT_FALSE(sign_in.pending) << "a matched sign-in is used up";
  } else {
    EXPECT_FALSE(hand_off) << c.url;
    ASSERT_TRUE(sign_in.pending) << "an ignored link leaves the pending sign-in";
    EXPECT_EQ(sign_in.pending->state, pending_state);
    EXPECT_EQ(sign_in.pending->verifier, pending_verifier);
    EXPECT_EQ(sign_in.pending->started, started);
  }
}

const std::string S = pending_state;
const std::string code256(256, 'c');

INSTANTIATE_TEST_SUITE_P(
    Links, CompleteLink,
    testing::Values(
        LinkCase{"Plain", "morvantile://auth?code=Ab-_09&state=" + S, 10s, "Ab-_09"},
        LinkCase{"StateFirst", "morvantile://auth?state=" + S + "&code=xyz", 10s, "xyz"},
        LinkCase{"PercentEncodedLetters", "morvantile://auth?code=a%2Db%5F&state=" + S, 10s, "a-b_"},
        LinkCase{"Code256", "morvantile://auth?code=" + code256 + "&state=" + S, 10s, code256},
        LinkCase{"Code257", "morvantile://auth?code=" + code256 + "c&state=" + S, 10s, std::nullopt},
        LinkCase{"DotInCode", "morvantile://auth?code=ab.cd&state=" + S, 10s, std::nullopt},
        LinkCase{"EqualsInCode", "morvantile://auth?code=ab=cd&state=" + S, 10s, std::nullopt},
        LinkCase{"EncodedEqualsInCode", "morvantile://auth?code=ab%3Dcd&state=" + S, 10s, std::nullopt},
        LinkCase{"PlusIsASpace", "morvantile://auth?code=ab+cd&state=" + S, 10s, std::nullopt},
        LinkCase{"EncodedNul", "morvantile://auth?code=ab%00cd&state=" + S, 10s, std::nullopt},
        LinkCase{"EmptyCode", "morvantile://auth?code=&state=" + S, 10s, std::nullopt},
        LinkCase{"NoCode", "morvantile://auth?state=" + S, 10s, std::nullopt},
        LinkCase{"NoState", "morvantile://auth?code=abc", 10s, std::nullopt},
        LinkCase{"NoQuery", "morvantile://auth", 10s, std::nullopt},
        LinkCase{"FirstCodeCounts", "morvantile://auth?code=first&code=second&state=" + S, 10s, "first"},
        LinkCase{"FirstBadCodeCounts", "morvantile://auth?code=bad.one&code=good&state=" + S, 10s, std::nullopt},
        LinkCase{"FirstStateCounts", "morvantile://auth?code=c&state=" + S + "&state=other", 10s, "c"},
        LinkCase{"FirstWrongStateCounts", "morvantile://auth?code=c&state=other&state=" + S, 10s, std::nullopt},
        LinkCase{"StateOffByTheLastCharacter", "morvantile://auth?code=c&state=" + S.substr(0, 42) + "J", 10s, std::nullopt},
        LinkCase{"StatePrefix", "morvantile://auth?code=c&state=" + S.substr(0, 42), 10s, std::nullopt},
        LinkCase{"WrongHost", "morvantile://open?code=c&state=" + S, 10s, std::nullopt},
        LinkCase{"HostAsPath", "morvantile:auth?code=c&state=" + S, 10s, std::nullopt},
        LinkCase{"WrongScheme", "https://auth?code=c&state=" + S, 10s, std::nullopt},
        LinkCase{"NotAUrl", "::not a url::", 10s, std::nullopt},
        LinkCase{"AtTheLimit", "morvantile://auth?code=c&state=" + S, 1800s, "c"},
        LinkCase{"PastTheLimit", "morvantile://auth?code=c&state=" + S, 1801s, std::nullopt},
        LinkCase{"JustPastTheLimit", "morvantile://auth?code=c&state=" + S, 1800s + 1ms, std::nullopt}),
    [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

TEST(Complete, WithoutAPendingSignInNothingHappens) {
  SignIn sign_in;
  EXPECT_FALSE(complete(sign_in, "morvantile://auth?code=c&state=" + pending_state, started));
}

TEST(Complete, TheSameLinkTwiceHandsOffOnce) {
  SignIn sign_in;
  sign_in.pending = Pending{pending_verifier, pending_state, started};
  const std::string link = "morvantile://auth?code=once&state=" + pending_state;
  EXPECT_TRUE(complete(sign_in, link, started + 1s));
  EXPECT_FALSE(complete(sign_in, link, started + 2s));
}

struct RecordedPage {
  std::vector<std::string> calls;
  std::optional<std::string> send_error;

  SignInPage page() {
    return {.focus = [this] { calls.push_back("focus"); },
            .send = [this](const nlohmann::json& hand_off) {
              calls.push_back("sign-in " + hand_off.dump());
              return send_error;
            }};
  }
};

TEST(DeliverSignIn, FocusesThenSendsTheHandOffInLowerCamelCase) {
  SignIn sign_in;
  sign_in.pending = Pending{pending_verifier, pending_state, started};
  RecordedPage recorded;
  testing::internal::CaptureStdout();
  deliver_sign_in(sign_in, "morvantile://auth?code=k9&state=" + pending_state, started + 1s, recorded.page());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(recorded.calls,
            (std::vector<std::string>{"focus", R"(sign-in {"code":"k9","codeVerifier":")" + pending_verifier +
                                                   R"(","deviceName":"Morvantile for Linux"})"}));
}

TEST(DeliverSignIn, AnIgnoredLinkFocusesNothingAndLogsNothing) {
  SignIn sign_in;
  sign_in.pending = Pending{pending_verifier, pending_state, started};
  RecordedPage recorded;
  testing::internal::CaptureStdout();
  deliver_sign_in(sign_in, "morvantile://auth?code=k9&state=wrong", started + 1s, recorded.page());
  deliver_sign_in(sign_in, "morvantile://open/notes", started + 1s, recorded.page());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(recorded.calls.empty());
}

TEST(DeliverSignIn, ASignInThePageCannotReceiveIsAWarningAndStaysUsed) {
  SignIn sign_in;
  sign_in.pending = Pending{pending_verifier, pending_state, started};
  RecordedPage recorded;
  recorded.send_error = "window main not found";
  testing::internal::CaptureStdout();
  deliver_sign_in(sign_in, "morvantile://auth?code=k9&state=" + pending_state, started + 1s, recorded.page());
  auto output = testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find("[WARN] couldn't hand the sign-in to the page: window main not found\n"), std::string::npos)
      << output;
  EXPECT_EQ(output.find(pending_verifier), std::string::npos) << "the verifier is never logged";
  EXPECT_FALSE(sign_in.pending);
}

}  // namespace
}  // namespace morvantile::auth
