// The pure rules behind sign-in: tokens, their hashes, the PKCE check and the
// e-mail rule.
#include "iam/email_address.hpp"
#include "iam/pkce.hpp"
#include "iam/secret_token.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace morvantile::iam {
namespace {

TEST(Pkce, MatchesTheRfc7636Example) {
  EXPECT_EQ(s256_challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  EXPECT_TRUE(verifier_matches("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk", "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
  for (const char* wrong : {"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXK", "", "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"}) {
    EXPECT_FALSE(verifier_matches(wrong, "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM")) << wrong;
  }
  EXPECT_FALSE(verifier_matches("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk", "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-c"));
}

TEST(SecretToken, IsUrlSafeRandomAndStoredAsItsHash) {
  const auto a = random_token();
  const auto b = random_token();
  EXPECT_TRUE(std::regex_match(a, std::regex("[A-Za-z0-9_-]{43}"))) << a;
  EXPECT_NE(a, b);
  EXPECT_EQ(token_hash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(base64url(std::string("\xfb\xff", 2)), "-_8");
  EXPECT_TRUE(is_token_text(a, 1, 256));
  for (const std::string& text : std::vector<std::string>{"", "a.b", "a=b", "a b", std::string(257, 'A')}) {
    EXPECT_FALSE(is_token_text(text, 1, 256)) << text;
  }
  EXPECT_TRUE(is_token_text(std::string(256, 'A'), 1, 256));
}

TEST(EmailAddress, IsTrimmedLowerCasedAndChecked) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"  Ann@Example.COM\t", "ann@example.com"},
      {"first.last+tag@sub.example.org", "first.last+tag@sub.example.org"},
      {"o'brien@example.ie", "o'brien@example.ie"},
      {"jörg@bücher.de", "jörg@bücher.de"},
      {std::string(64, 'a') + "@example.com", std::string(64, 'a') + "@example.com"},
      {std::string(65, 'a') + "@example.com", std::nullopt},
      {"ann@example", std::nullopt},
      {"ann@example..com", std::nullopt},
      {"ann.@example.com", std::nullopt},
      {"an..n@example.com", std::nullopt},
      {"ann@exa_mple.com", std::nullopt},
      {"ann@example.com-", std::nullopt},
      {"ann@", std::nullopt},
      {"@example.com", std::nullopt},
      {"ann\r\nBcc: x@example.com", std::nullopt},
      {"\"ann\"@example.com", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(normalize_email(text), expected) << text;
}

}  // namespace
}  // namespace morvantile::iam
