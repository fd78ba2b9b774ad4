#include "http/problem.hpp"
#include "http/router.hpp"

#include <gtest/gtest.h>

using namespace morvantile::http;

namespace {

Handler answering(std::string text) {
  return [text](Request&) { return Response::bytes("text/plain", text); };
}

std::string run(const Router& router, const char* method, const char* path) {
  auto match = router.match(method, path);
  if (!match.route) return match.allowed.empty() ? "404" : "405";
  Request request = Request::from_target(method, path);
  return router.dispatch(match, request).body;
}

TEST(Router, PicksTheTemplateThatFitsBest) {
  Router router;
  router.add("GET", "/api/notes/{noteId}", Access::public_route, answering("one note"));
  router.add("GET", "/api/notes/trash", Access::public_route, answering("trash"));
  router.add("GET", "/api/notes", Access::public_route, answering("list"));
  router.add("GET", "/api/account/exports/{id}/download", Access::public_route, answering("download"));
  struct Case { const char* path; const char* expected; };
  for (auto [path, expected] : {Case{"/api/notes/trash", "trash"}, Case{"/api/notes/abc", "one note"},
                                Case{"/api/notes", "list"}, Case{"/api/notes/", "404"},
                                Case{"/api/account/exports/e1/download", "download"},
                                Case{"/api/account/exports//download", "404"}, Case{"/api/notesx", "404"}})
    EXPECT_EQ(run(router, "GET", path), expected) << path;
}

TEST(Router, FillsPathParameters) {
  Router router;
  router.add("GET", "/api/a/{first}/b/{second}", Access::public_route,
             [](Request& r) { return Response::bytes("text/plain", r.path_param("first") + "," + r.path_param("second")); });
  EXPECT_EQ(run(router, "GET", "/api/a/1/b/2"), "1,2");
}

TEST(Router, HeadIsServedByGetAndOtherMethodsAreListed) {
  Router router;
  router.add("GET", "/api/x", Access::public_route, answering("get"));
  router.add("patch", "/api/x", Access::public_route, answering("patch"));
  EXPECT_EQ(run(router, "HEAD", "/api/x"), "get");
  EXPECT_EQ(run(router, "PATCH", "/api/x"), "patch");
  auto match = router.match("DELETE", "/api/x");
  EXPECT_EQ(match.route, nullptr);
  EXPECT_EQ(match.allowed, (std::vector<std::string>{"GET", "PATCH"}));
}

TEST(Router, RefusesDuplicatesAndBadTemplates) {
  Router router;
  router.add("GET", "/api/x/{id}", Access::public_route, answering(""));
  EXPECT_THROW(router.add("GET", "/api/x/{other}", Access::public_route, answering("")), std::logic_error);
  EXPECT_THROW(router.add("GET", "api/y", Access::public_route, answering("")), std::logic_error);
  EXPECT_THROW(router.add("GET", "/api/y/{id", Access::public_route, answering("")), std::logic_error);
  EXPECT_NO_THROW(router.add("POST", "/api/x/{id}", Access::public_route, answering("")));
}

class CountingAuthenticator : public Authenticator {
 public:
  std::optional<std::string> authenticate(const Request&) override {
    ++calls;
    return account;
  }
  int calls = 0;
  std::optional<std::string> account;
};

TEST(Router, SignedInRoutesNeedAnAccountAndPublicOnesSeeIt) {
  Router router;
  auto auth = std::make_shared<CountingAuthenticator>();
  router.set_authenticator(auth);
  router.add("GET", "/api/me", Access::public_route,
             [](Request& r) { return Response::bytes("text/plain", r.account_id.value_or("nobody")); });
  router.add("GET", "/api/private", Access::signed_in, answering("secret"));
  EXPECT_EQ(run(router, "GET", "/api/me"), "nobody");
  auto match = router.match("GET", "/api/private");
  Request request = Request::from_target("GET", "/api/private");
  try {
    router.dispatch(match, request);
    FAIL() << "no account, yet the handler ran";
  } catch (const Problem& problem) {
    EXPECT_EQ(problem.status(), 401);
    EXPECT_EQ(problem.code(), "unauthorized");
  }
  auth->account = "a1";
  EXPECT_EQ(run(router, "GET", "/api/me"), "a1");
  EXPECT_EQ(run(router, "GET", "/api/private"), "secret");
}

TEST(Router, AdministratorsRoutesRefuseEveryoneTheCheckRefuses) {
  Router router;
  auto auth = std::make_shared<CountingAuthenticator>();
  router.set_authenticator(auth);
  router.add("GET", "/api/admin/x", Access::administrators, answering("inbox"));
  auto status_of = [&](const std::string& target) {
    Request request = Request::from_target("GET", target);
    try {
      router.dispatch(router.match("GET", target), request);
      return 200;
    } catch (const Problem& problem) {
      return problem.status();
    }
  };
  EXPECT_EQ(status_of("/api/admin/x"), 401) << "signed out";
  auth->account = "a1";
  EXPECT_EQ(status_of("/api/admin/x"), 403) << "no check installed: nobody passes";
  router.set_administrator_check([](const std::string& account) { return account == "boss"; });
  EXPECT_EQ(status_of("/api/admin/x"), 403);
  auth->account = "boss";
  EXPECT_EQ(run(router, "GET", "/api/admin/x"), "inbox");
}

}  // namespace
