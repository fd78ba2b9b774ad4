#include "config/config.hpp"

#include <gtest/gtest.h>

#include <map>

#include "config/mail_settings.hpp"
#include "config/secrets.hpp"

using namespace morvantile::config;

namespace {

Config parse(std::vector<std::string> args, std::map<std::string, std::string> env = {{"HOME", "/home/u"}}) {
  auto result = parse_config(
      args,
      [env](const std::string& name) -> std::optional<std::string> {
        auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
      },
      "/opt/m/bin");
  if (!result.config) throw std::runtime_error("help");
  return *result.config;
}

TEST(Configuration, DefaultsFollowTheDataFolder) {
  Config config = parse({});
  EXPECT_EQ(config.listen_host, "127.0.0.1");
  EXPECT_EQ(config.listen_port, 8787);
  EXPECT_EQ(config.data_dir, "/home/u/.local/share/morvantile-server");
  EXPECT_EQ(config.database, "sqlite:/home/u/.local/share/morvantile-server/morvantile.db");
  EXPECT_EQ(config.public_origin, "") << "set from the bound address at start";
  EXPECT_EQ(config.mail.kind, MailSettings::Kind::outbox);
  EXPECT_EQ(config.web_root, "/opt/web/app/dist");
  EXPECT_TRUE(config.admin_emails.empty());
  EXPECT_TRUE(config.trusted_proxies.empty()) << "no peer may name the client unless told";

  Config xdg = parse({}, {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/xdg"}});
  EXPECT_EQ(xdg.data_dir, "/xdg/morvantile-server");
  EXPECT_EQ(parse({"--data", "/srv/m"}).database, "sqlite:/srv/m/morvantile.db");
}

TEST(Configuration, FlagsWinOverTheEnvironment) {
  std::map<std::string, std::string> env = {{"HOME", "/h"},
                                            {"MORVANTILE_LISTEN", "0.0.0.0:9000"},
                                            {"MORVANTILE_DATABASE", "postgresql://db/m"},
                                            {"MORVANTILE_ADMIN_EMAIL", "Env@Example.com"},
                                            {"MORVANTILE_TRUSTED_PROXY", "10.0.0.1"},
                                            {"MORVANTILE_PUBLIC_ORIGIN", "https://m.example/"}};
  Config from_env = parse({}, env);
  EXPECT_EQ(from_env.listen_host, "0.0.0.0");
  EXPECT_EQ(from_env.listen_port, 9000);
  EXPECT_EQ(from_env.database, "postgresql://db/m");
  EXPECT_EQ(from_env.public_origin, "https://m.example");
  EXPECT_EQ(from_env.admin_emails, std::vector<std::string>{"env@example.com"});
  EXPECT_EQ(from_env.trusted_proxies, std::vector<std::string>{"10.0.0.1"});

  Config flags =
      parse({"--listen=[::1]:7000", "--database", "sqlite:/tmp/x.db", "--admin-email", " A@x.org, b@y.org ",
             "--admin-email", "c@z.org", "--trusted-proxy", "10.0.0.2, ::FFFF:10.0.0.3", "--trusted-proxy", "FD00::1"},
            env);
  EXPECT_EQ(flags.trusted_proxies, (std::vector<std::string>{"10.0.0.2", "10.0.0.3", "fd00::1"}));
  EXPECT_EQ(flags.listen_host, "::1");
  EXPECT_EQ(flags.listen_port, 7000);
  EXPECT_EQ(flags.database, "sqlite:/tmp/x.db");
  EXPECT_EQ(flags.admin_emails, (std::vector<std::string>{"a@x.org", "b@y.org", "c@z.org"}));
  EXPECT_TRUE(flags.is_admin_email(" B@Y.org"));
  EXPECT_FALSE(flags.is_admin_email("env@example.com"));
}

TEST(Configuration, RefusesBadValuesByName) {
  struct Case {
    std::vector<std::string> args;
    const char* names;
  };
  for (const auto& c : std::vector<Case>{{{"--listen", "8787"}, "--listen"},
                                         {{"--listen", "host:99999"}, "--listen"},
                                         {{"--database", "sqlite"}, "--database"},
                                         {{"--public-origin", "m.example"}, "--public-origin"},
                                         {{"--admin-email", "nobody"}, "--admin-email"},
                                         {{"--trusted-proxy", "proxy.example"}, "--trusted-proxy"},
                                         {{"--threads", "0"}, "--threads"},
                                         {{"--sign-in-links-per-client", "0"}, "--sign-in-links-per-client"},
                                         {{"--data"}, "--data"},
                                         {{"--unknown", "1"}, "--unknown"},
                                         {{"stray"}, "stray"}}) {
    try {
      parse(c.args);
      ADD_FAILURE() << "accepted " << c.names;
    } catch (const ConfigError& error) {
      EXPECT_NE(std::string(error.what()).find(c.names), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(parse({}, {}), ConfigError) << "no HOME and no --data";
}

TEST(Configuration, HelpIsNotAConfiguration) {
  auto result = parse_config(
      {"--help"}, [](const std::string&) { return std::nullopt; }, "/");
  EXPECT_FALSE(result.config);
  for (const char* flag :
       {"--listen", "--data", "--database", "--public-origin", "--web-root", "--mail", "--admin-email"})
    EXPECT_NE(result.help.find(flag), std::string::npos) << flag;
}

TEST(MailAddresses, ParseIntoTheirParts) {
  auto smtp =
      MailSettings::parse("smtp://mailer%40example.com:p%3Ass@mail.example.com:2525?from=noreply%40example.com");
  EXPECT_EQ(smtp.kind, MailSettings::Kind::smtp);
  EXPECT_FALSE(smtp.implicit_tls);
  EXPECT_EQ(smtp.host, "mail.example.com");
  EXPECT_EQ(smtp.port, 2525);
  EXPECT_EQ(smtp.username, "mailer@example.com");
  EXPECT_EQ(smtp.password, "p:ss");
  EXPECT_EQ(smtp.from, "noreply@example.com");
  EXPECT_EQ(smtp.url().find("p:ss"), std::string::npos) << "the password shows in the log text";
  EXPECT_EQ(smtp.url().find("mailer"), std::string::npos);

  auto smtps = MailSettings::parse("smtps://mail.example.com");
  EXPECT_TRUE(smtps.implicit_tls);
  EXPECT_EQ(smtps.port, 465);
  EXPECT_EQ(smtps.from, "morvantile@mail.example.com");
  EXPECT_EQ(MailSettings::parse("smtp://[::1]").port, 25);
  EXPECT_EQ(MailSettings::parse("outbox").kind, MailSettings::Kind::outbox);
  for (const char* bad : {"smtp://", "smtp://host:0", "smtp://host:port", "imap://host", "smtp://h?from=nobody"})
    EXPECT_THROW(MailSettings::parse(bad), std::invalid_argument) << bad;
}

TEST(SigningKeys, SignAndVerify) {
  std::array<unsigned char, Secrets::key_size> key{};
  key[0] = 1;
  Secrets secrets(key), other(std::array<unsigned char, Secrets::key_size>{});
  std::string signature = secrets.sign("export:123:2026-12-18T10:00:00.000Z");
  EXPECT_TRUE(secrets.verify("export:123:2026-12-18T10:00:00.000Z", signature));
  EXPECT_FALSE(secrets.verify("export:124:2026-12-18T10:00:00.000Z", signature));
  EXPECT_FALSE(other.verify("export:123:2026-12-18T10:00:00.000Z", signature));
  EXPECT_FALSE(secrets.verify("export:123:2026-12-18T10:00:00.000Z", signature.substr(1)));
  EXPECT_NE(secrets.derive("blobs"), secrets.derive("links"));
}

}  // namespace
