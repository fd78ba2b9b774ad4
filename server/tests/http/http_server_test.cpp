// The HTTP server in process with routes of its own: streamed answers, and a
// slow handler that must not hold up other connections.
#include "http/http_server.hpp"
#include "support/raw_connection.hpp"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace morvantile::http;
using morvantile::testing::RawConnection;

namespace {

class RunningServer {
 public:
  explicit RunningServer(const Router& router) : server_(router, options()) {
    server_.listen();
    thread_ = std::thread([this] { server_.run(); });
  }
  ~RunningServer() {
    server_.stop();
    thread_.join();
  }
  unsigned short port() const { return server_.port(); }

 private:
  static ServerOptions options() {
    ServerOptions o;
    o.port = 0;
    o.io_threads = 3;
    o.worker_threads = 2;
    o.shutdown_grace = std::chrono::seconds(5);
    return o;
  }
  HttpServer server_;
  std::thread thread_;
};

TEST(HttpServer, StreamsChunksAsTheHandlerWritesThem) {
  Router router;
  std::promise<void> second_allowed;
  auto allowed = second_allowed.get_future().share();
  router.add("GET", "/api/stream", Access::public_route, [allowed](Request&) {
    return Response::streaming("text/event-stream", [allowed](ChunkWriter& out) {
      out.write("data: {\"n\":1}\n\n");
      allowed.wait_for(std::chrono::seconds(5));
      out.write("data: {\"n\":2}\n\n");
    });
  });
  RunningServer server(router);
  RawConnection connection(server.port());
  connection.send("GET /api/stream HTTP/1.1\r\nHost: x\r\n\r\n");
  std::string first = connection.read_until("data: {\"n\":1}\n\n");
  EXPECT_NE(first.find("Transfer-Encoding: chunked"), std::string::npos) << first;
  EXPECT_NE(first.find("Content-Type: text/event-stream"), std::string::npos) << first;
  EXPECT_NE(first.find("data: {\"n\":1}"), std::string::npos) << "the first event waited for the whole answer";
  second_allowed.set_value();
  std::string rest = connection.read_until("\r\n0\r\n\r\n");
  EXPECT_NE(rest.find("data: {\"n\":2}"), std::string::npos) << rest;
  EXPECT_NE(rest.find("\r\n0\r\n\r\n"), std::string::npos) << "no last chunk";
}

TEST(HttpServer, ASlowHandlerHoldsUpNoOtherConnection) {
  Router router;
  std::promise<void> release;
  auto released = release.get_future().share();
  router.add("GET", "/api/slow", Access::public_route, [released](Request&) {
    released.wait_for(std::chrono::seconds(10));
    return Response::json({{"slow", true}});
  });
  router.add("GET", "/api/fast", Access::public_route, [](Request&) { return Response::json({{"fast", true}}); });
  RunningServer server(router);
  RawConnection slow(server.port());
  slow.send("GET /api/slow HTTP/1.1\r\nHost: x\r\n\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (int i = 0; i < 3; ++i) {
    RawConnection fast(server.port());
    fast.send("GET /api/fast HTTP/1.1\r\nHost: x\r\n\r\n");
    std::string answer = fast.read_answer(std::chrono::seconds(3));
    EXPECT_NE(answer.find("{\"fast\":true}"), std::string::npos) << "waited behind the slow handler";
  }
  release.set_value();
  EXPECT_NE(slow.read_answer().find("{\"slow\":true}"), std::string::npos);
}

TEST(HttpServer, AnswersHeadWithoutABody) {
  Router router;
  router.add("GET", "/api/thing", Access::public_route, [](Request&) { return Response::json({{"a", 1}}); });
  RunningServer server(router);
  RawConnection connection(server.port());
  connection.send("HEAD /api/thing HTTP/1.1\r\nHost: x\r\n\r\nGET /api/thing HTTP/1.1\r\nHost: x\r\n\r\n");
  std::string head = connection.read_until("\r\n\r\n");
  EXPECT_NE(head.find("Content-Length: 7"), std::string::npos) << head;
  std::string get = connection.read_answer();
  EXPECT_EQ(get.rfind("HTTP/1.1 200", 0), 0u) << "the HEAD answer carried a body: " << get;
  EXPECT_NE(get.find("{\"a\":1}"), std::string::npos);
}

}  // namespace
