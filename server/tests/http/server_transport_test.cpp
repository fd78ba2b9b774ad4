// The real morvantile-server program over real sockets: size limits, slow
// clients, keep-alive, CORS, the web application, start-up errors and
// graceful shutdown.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "support/http_client.hpp"
#include "support/raw_connection.hpp"
#include "support/test_server.hpp"

using morvantile::testing::HttpClient;
using morvantile::testing::RawConnection;
using morvantile::testing::TestServer;
using morvantile::testing::TestServerOptions;
namespace fs = std::filesystem;

namespace {

nlohmann::json problem_body(const std::string& answer) {
  auto start = answer.find("\r\n\r\n");
  return nlohmann::json::parse(answer.substr(start + 4));
}

void expect_problem(const std::string& answer, int status, const std::string& code) {
  EXPECT_EQ(answer.rfind("HTTP/1.1 " + std::to_string(status), 0), 0u) << answer;
  EXPECT_NE(answer.find("Content-Type: application/problem+json"), std::string::npos) << answer;
  auto body = problem_body(answer);
  EXPECT_EQ(body["code"], code);
  EXPECT_EQ(body["status"], status);
  EXPECT_TRUE(std::regex_match(body["traceId"].get<std::string>(), std::regex("[0-9a-f]{32}")));
}

TEST(ServerTransport, RefusesAnOversizedBodyBeforeReadingIt) {
  TestServer server;
  RawConnection connection(server.port());
  connection.send(
      "POST /api/anything HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: 2097152\r\n\r\n");
  std::string answer = connection.read_answer();
  expect_problem(answer, 413, "too_large");
  EXPECT_EQ(problem_body(answer)["limit"], 1048576);
}

TEST(ServerTransport, TheRefusalReachesAClientThatSendsTheWholeBodyAtOnce) {
  TestServer server;
  RawConnection connection(server.port());
  std::string body(2 * 1024 * 1024, 'x');
  connection.send("POST /api/anything HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) +
                  "\r\n\r\n" + body);
  expect_problem(connection.read_answer(), 413, "too_large");
}

TEST(ServerTransport, RefusesAnOversizedChunkedBody) {
  TestServer server;
  RawConnection connection(server.port());
  connection.send("POST /api/anything HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n");
  std::string chunk(64 * 1024, 'a');
  char size[16];
  std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
  try {
    for (int i = 0; i < 20; ++i) connection.send(std::string(size) + chunk + "\r\n");
  } catch (const std::runtime_error&) {
    // The server may close before the client has sent everything.
  }
  expect_problem(connection.read_answer(), 413, "too_large");
}

TEST(ServerTransport, AnswersASlowClientWithATimeout) {
  TestServer server({.args = {"--request-timeout", "1"}});
  RawConnection connection(server.port());
  connection.send("POST /api/anything HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\n{\"a\"");
  auto started = std::chrono::steady_clock::now();
  std::string answer = connection.read_answer(std::chrono::seconds(10));
  expect_problem(answer, 408, "timeout");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
  EXPECT_TRUE(connection.closed_by_peer());
}

TEST(ServerTransport, ClosesAnIdleConnectionQuietly) {
  TestServer server({.args = {"--request-timeout", "1"}});
  RawConnection connection(server.port());
  EXPECT_TRUE(connection.closed_by_peer(std::chrono::seconds(10)));
}

TEST(ServerTransport, KeepsTheConnectionAlive) {
  TestServer server;
  RawConnection connection(server.port());
  for (int i = 0; i < 3; ++i) {
    connection.send("GET /api/nothing HTTP/1.1\r\nHost: x\r\n\r\n");
    std::string answer = connection.read_answer();
    EXPECT_EQ(answer.rfind("HTTP/1.1 404", 0), 0u) << "request " << i << ": " << answer;
  }
  connection.send("GET /api/nothing HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(connection.read_answer().rfind("HTTP/1.1 404", 0), 0u);
  EXPECT_TRUE(connection.closed_by_peer());
}

TEST(ServerTransport, AnswersGarbageWithABadRequest) {
  TestServer server;
  RawConnection connection(server.port());
  connection.send("THIS IS NOT HTTP\r\n\r\n");
  expect_problem(connection.read_answer(), 400, "bad_request");
}

TEST(ServerTransport, LogsRequestsWithoutQueriesOrCredentials) {
  TestServer server;
  HttpClient client(server.base_url());
  client.get("/api/nothing?email=someone%40example.com&token=abc",
             {{"traceparent", "00-4bf92f3577b34da6a3ce929d0e0e4736-00f067aa0ba902b7-01"},
              {"Authorization", "Bearer sekrit-token"},
              {"Cookie", "__Host-morvantile_session=cookie-value"}});
  std::string log = server.log();
  EXPECT_NE(log.find("GET /api/nothing 404 "), std::string::npos) << log;
  EXPECT_NE(log.find("trace=4bf92f3577b34da6a3ce929d0e0e4736"), std::string::npos) << log;
  for (const char* secret : {"someone", "token=abc", "sekrit-token", "cookie-value"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  client.get("/api/x%0A2026-01-01T00:00:00.000Z%20INFO%20forged");
  EXPECT_EQ(server.log().find("\n2026-01-01T00:00:00.000Z INFO forged"), std::string::npos)
      << "a path forged a log line";
}

TEST(ServerTransport, RefusesBodiesFramedByAnythingButAFinalChunked) {
  TestServer server;
  // The body would be read as a second request if the first were taken to have none.
  const std::string smuggled = "GET /api/smuggled HTTP/1.1\r\nHost: x\r\n\r\n";
  for (const char* coding : {"gzip", "identity", "chunked, gzip", "x-unknown", "gzip, chunked, identity"}) {
    RawConnection connection(server.port());
    connection.send(std::string("POST /api/nothing HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: ") + coding + "\r\n\r\n" +
                    smuggled);
    std::string answer = connection.read_answer();
    expect_problem(answer, 400, "bad_request");
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << coding << ": " << answer;
    EXPECT_TRUE(connection.closed_by_peer()) << coding;
  }
  EXPECT_EQ(server.log().find("/api/smuggled"), std::string::npos) << server.log();
  // A final chunked still frames a body.
  RawConnection chunked(server.port());
  chunked.send("POST /api/nothing HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip, chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n");
  EXPECT_EQ(chunked.read_answer().rfind("HTTP/1.1 404", 0), 0u);
}

// The milliseconds of the last logged line for this path.
double logged_milliseconds(const std::string& log, const std::string& line_start) {
  auto at = log.rfind(line_start);
  if (at == std::string::npos) return -1;
  return std::stod(log.substr(at + line_start.size()));
}

TEST(ServerTransport, LogsARequestsTimeFromItsFirstByte) {
  TestServer server;
  RawConnection connection(server.port());
  connection.send("GET /api/first HTTP/1.1\r\nHost: x\r\n\r\n");
  connection.read_answer();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // idle on a kept-alive connection
  connection.send("GET /api/second HTTP/1.1\r\nHost: x\r\n\r\n");
  connection.read_answer();
  const double taken = logged_milliseconds(server.log(), "GET /api/second 404 ");
  EXPECT_GE(taken, 0) << server.log();
  EXPECT_LT(taken, 1000) << "the idle time before the request was counted: " << server.log();
}

// CPU seconds the process has used (user and system).
double cpu_seconds(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::stod(field);  // utime and stime
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(ServerTransport, WaitsQuietlyWhenOutOfFileDescriptors) {
  TestServer server;
  RawConnection kept(server.port());
  kept.send("GET /api/before HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_EQ(kept.read_answer().rfind("HTTP/1.1 404", 0), 0u);

  // Few descriptors left: the flood below runs the server out of them.
  rlimit low{64, 64};
  ASSERT_EQ(prlimit(server.pid(), RLIMIT_NOFILE, &low, nullptr), 0);
  std::vector<std::unique_ptr<RawConnection>> flood;
  for (int i = 0; i < 120; ++i) flood.push_back(std::make_unique<RawConnection>(server.port()));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double cpu_before = cpu_seconds(server.pid());
  const auto log_before = server.log().size();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const std::string logged = server.log().substr(log_before);
  EXPECT_LT(cpu_seconds(server.pid()) - cpu_before, 0.5) << "the accept loop spins";
  EXPECT_LE(count_of(logged, "accept failed"), 1u) << logged.substr(0, 2000);

  // Open connections are still served, and new ones once descriptors are free.
  kept.send("GET /api/during HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(kept.read_answer().rfind("HTTP/1.1 404", 0), 0u);
  flood.clear();
  RawConnection later(server.port());
  later.send("GET /api/after HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(later.read_answer().rfind("HTTP/1.1 404", 0), 0u);
}

struct CorsCase {
  const char* origin;
  bool allowed;
};

TEST(ServerTransport, AllowsOnlyTheAppOrigins) {
  TestServer server;
  HttpClient client(server.base_url());
  for (auto c : {CorsCase{"morvantile-app://localhost", true}, CorsCase{"https://morvantile-app.localhost", true},
                 CorsCase{"https://evil.example", false}, CorsCase{"http://morvantile-app.localhost", false},
                 CorsCase{"https://morvantile-app.localhost.evil.example", false}, CorsCase{"null", false}}) {
    auto answer = client.get("/api/nothing", {{"Origin", c.origin}});
    EXPECT_EQ(answer.header("access-control-allow-origin").value_or(""), c.allowed ? c.origin : "") << c.origin;
    EXPECT_LE(answer.headers.count("access-control-allow-origin"), 1u) << c.origin;
    EXPECT_FALSE(answer.header("access-control-allow-credentials")) << c.origin;

    auto preflight = client.request("OPTIONS", "/api/account", "", "",
                                    {{"Origin", c.origin},
                                     {"Access-Control-Request-Method", "PATCH"},
                                     {"Access-Control-Request-Headers", "authorization, content-type, traceparent"}});
    if (c.allowed) {
      EXPECT_EQ(preflight.status, 204) << c.origin;
      EXPECT_EQ(preflight.header("access-control-allow-origin"), c.origin);
      EXPECT_EQ(preflight.headers.count("access-control-allow-origin"), 1u)
          << "browsers refuse a repeated Allow-Origin";
      EXPECT_EQ(preflight.headers.count("vary"), 1u);
      EXPECT_NE(preflight.header("access-control-allow-methods").value_or("").find("PATCH"), std::string::npos);
      EXPECT_EQ(preflight.header("access-control-allow-headers"), "Authorization, Content-Type, traceparent, baggage");
    } else {
      EXPECT_EQ(preflight.status, 403) << c.origin;
      EXPECT_FALSE(preflight.header("access-control-allow-origin")) << c.origin;
    }
    EXPECT_FALSE(preflight.header("access-control-allow-credentials"));
  }
}

TEST(ServerTransport, ServesTheWebApplicationWithItsFallback) {
  TestServer probe({.start = false});
  fs::path web = probe.work_dir() / "site";
  fs::create_directories(web / "assets");
  std::ofstream(web / "index.html") << "<!doctype html><title>Morvantile</title>";
  std::ofstream(web / "assets" / "index-abc.js") << "export {}";
  std::ofstream(web / "_headers") << "/assets/*\n  Cache-Control: public, max-age=31536000, immutable\n";
  TestServer server({.web_root = web});
  HttpClient client(server.base_url());
  auto page = client.get("/notes/some-note");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, "<!doctype html><title>Morvantile</title>");
  auto script = client.get("/assets/index-abc.js");
  EXPECT_EQ(script.header("content-type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(script.header("cache-control"), "public, max-age=31536000, immutable");
  EXPECT_EQ(client.get("/assets/gone-123.js").status, 404);
  auto head = client.request("HEAD", "/");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.header("content-length"), std::to_string(page.body.size()));
  EXPECT_TRUE(head.body.empty());
  RawConnection raw(server.port());
  raw.send("GET /assets/../../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(raw.read_answer().rfind("HTTP/1.1 400", 0), 0u);
  EXPECT_EQ(client.post("/notes", nlohmann::json::object()).status, 405);
}

TEST(ServerTransport, FinishesTheRequestInFlightOnSigterm) {
  TestServer server;
  RawConnection busy(server.port());
  RawConnection idle(server.port());
  idle.send("GET /api/nothing HTTP/1.1\r\nHost: x\r\n\r\n");
  idle.read_answer();
  // Half a request is in flight when the signal comes.
  busy.send("POST /api/nothing HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  server.signal(SIGTERM);
  EXPECT_TRUE(idle.closed_by_peer(std::chrono::seconds(5))) << "an idle connection kept the server alive";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  busy.send("}");
  std::string answer = busy.read_answer();
  EXPECT_EQ(answer.rfind("HTTP/1.1 404", 0), 0u) << answer;
  EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
  EXPECT_EQ(server.stop(std::chrono::seconds(10)), 0) << server.log();
  EXPECT_NE(server.log().find("stopped"), std::string::npos);
}

TEST(ServerTransport, StopsWithExitZeroOnSigint) {
  TestServer server;
  server.signal(SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(server.stop(std::chrono::seconds(10)), 0);
}

// Runs the program to its end; answers the exit status and what it printed.
std::pair<int, std::string> run_program(std::vector<std::string> args, const fs::path& folder) {
  fs::path out = folder / "out.txt";
  pid_t pid = fork();
  if (pid == 0) {
    FILE* file = std::fopen(out.c_str(), "w");
    dup2(fileno(file), 1);
    dup2(fileno(file), 2);
    std::vector<char*> argv;
    std::string program = TestServer::program().string();
    argv.push_back(program.data());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(out);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(std::istreambuf_iterator<char>(in), {})};
}

TEST(ServerStart, FailsClearlyOnBadConfiguration) {
  TestServer running;
  fs::path folder = running.work_dir();
  std::string data = (folder / "other-data").string();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  std::vector<Case> cases = {
      {{"--bogus"}, "unknown flag --bogus"},
      {{"--listen", "nonsense"}, "--listen must be HOST:PORT"},
      {{"--listen", "127.0.0.1:" + std::to_string(running.port()), "--data", data}, "port is in use"},
      {{"--listen", "127.0.0.1:0", "--data", data, "--database", "postgresql://nobody@127.0.0.1:1/none"},
       "cannot connect to PostgreSQL"},
      {{"--database", "mysql://x"}, "--database must be"},
      {{"--mail", "pigeon://coop"}, "--mail must be"},
  };
  for (const auto& c : cases) {
    auto [status, output] = run_program(c.args, folder);
    EXPECT_NE(status, 0) << c.message;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
  }
  auto [status, help] = run_program({"--help"}, folder);
  EXPECT_EQ(status, 0);
  EXPECT_NE(help.find("MORVANTILE_DATABASE"), std::string::npos);
}

TEST(ServerStart, KeepsItsSigningKeyPrivateAndStable) {
  TestServer server;
  fs::path key = server.data_dir() / "secrets" / "signing.key";
  ASSERT_TRUE(fs::exists(key));
  EXPECT_EQ(fs::status(key).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(key.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::file_size(key), 32u);
  std::ifstream first_in(key, std::ios::binary);
  std::string first((std::istreambuf_iterator<char>(first_in)), {});
  EXPECT_EQ(server.stop(), 0);
  server.start();
  std::ifstream again_in(key, std::ios::binary);
  std::string again((std::istreambuf_iterator<char>(again_in)), {});
  EXPECT_EQ(first, again) << "a restart made a new key";
}

}  // namespace
