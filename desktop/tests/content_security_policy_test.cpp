#include "framework/content_security_policy.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace morvantile::framework {
namespace {

std::map<std::string, std::string> directives(const std::string& policy) {
  std::map<std::string, std::string> found;
  std::stringstream in(policy);
  std::string part;
  while (std::getline(in, part, ';')) {
    auto start = part.find_first_not_of(' ');
    auto space = part.find(' ', start);
    found[part.substr(start, space - start)] = part.substr(space + 1);
  }
  return found;
}

const PolicySources sources{"http://127.0.0.1:8787", "https://*.s3.amazonaws.com"};

TEST(ContentSecurityPolicy, HashesAndNonceJoinScriptSrcOnly) {
  std::vector<std::string_view> hashes{"sha256-AAA=", "sha256-BBB="};
  auto policy = directives(content_security_policy(sources, hashes, "bm9uY2U"));
  EXPECT_EQ(policy["script-src"], "'self' 'wasm-unsafe-eval' 'sha256-AAA=' 'sha256-BBB=' 'nonce-bm9uY2U'");
  EXPECT_EQ(policy["style-src"], "'self' 'unsafe-inline'");
  for (const auto& [name, value] : policy) {
    if (name != "script-src") {
      EXPECT_EQ(value.find("sha256-"), std::string::npos) << name;
      EXPECT_EQ(value.find("nonce-"), std::string::npos) << name;
    }
  }
}

TEST(ContentSecurityPolicy, FixedDirectivesAndConnectSources) {
  auto policy = directives(content_security_policy(sources, {}, "n"));
  std::map<std::string, std::string> expected{
      {"default-src", "'self'"},
      {"script-src", "'self' 'wasm-unsafe-eval' 'nonce-n'"},
      {"style-src", "'self' 'unsafe-inline'"},
      {"img-src", "'self' data: blob: https: http://127.0.0.1:8787 https://*.s3.amazonaws.com"},
      {"media-src", "'self' blob: http://127.0.0.1:8787 https://*.s3.amazonaws.com"},
      {"frame-src", "'self' blob: http://127.0.0.1:8787 https://*.s3.amazonaws.com"},
      {"font-src", "'self' data:"},
      {"connect-src", "'self' http://127.0.0.1:8787 https://*.s3.amazonaws.com"},
      {"worker-src", "'self'"},
      {"object-src", "'none'"},
      {"base-uri", "'self'"},
      {"form-action", "'self'"},
  };
  EXPECT_EQ(policy, expected);
  auto no_storage = directives(content_security_policy({"https://app.example", ""}, {}, "n"));
  EXPECT_EQ(no_storage["connect-src"], "'self' https://app.example");
}

}  // namespace
}  // namespace morvantile::framework
