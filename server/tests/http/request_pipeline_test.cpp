// The answers of the request pipeline, in process: every failure is a problem
// body with the request's trace id, and handler failures leak nothing.
#include "http/request_pipeline.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "http/json_body.hpp"
#include "http/trace_context.hpp"
#include "store/store_error.hpp"

using namespace morvantile::http;

namespace {

class FixedAuthenticator : public Authenticator {
 public:
  std::optional<std::string> authenticate(const Request& request) override {
    if (request.header("Authorization") == "Bearer good") return "account-1";
    return std::nullopt;
  }
};

class PipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    router.add("POST", "/api/things", Access::public_route, [](Request& request) {
      JsonBody body(request);
      auto name = body.string("name", Presence::required);
      auto count = body.integer("count");
      body.finish();
      return Response::json({{"name", *name}, {"count", count.value_or(0)}}, 201);
    });
    router.add("GET", "/api/things/{thingId}", Access::signed_in, [](Request& request) {
      return Response::json({{"id", request.path_param("thingId")}, {"account", request.account()}});
    });
    router.add("DELETE", "/api/things/{thingId}", Access::signed_in, [](Request&) { return Response::no_content(); });
    router.add("GET", "/api/broken", Access::public_route,
               [](Request&) -> Response { throw std::runtime_error("secret table notes_v2 missing"); });
    using morvantile::store::StoreError;
    for (auto [name, kind] :
         {std::pair{"unavailable", StoreError::Kind::unavailable}, std::pair{"other", StoreError::Kind::other},
          std::pair{"unique", StoreError::Kind::unique_violation},
          std::pair{"serialization", StoreError::Kind::serialization_failure},
          std::pair{"value", StoreError::Kind::invalid_value}}) {
      router.add("GET", std::string("/api/database/") + name, Access::public_route, [kind](Request&) -> Response {
        throw StoreError(kind, "statement failed: relation notes_v2 at 10.0.0.5");
      });
    }
    router.set_authenticator(std::make_shared<FixedAuthenticator>());
  }

  Response send(std::string method, std::string target, std::string body = {},
                std::vector<std::pair<std::string, std::string>> headers = {}) {
    Request request = Request::from_target(std::move(method), std::move(target));
    for (auto& [name, value] : headers) request.headers.emplace(name, value);
    request.body = std::move(body);
    last_trace = "";
    Response response = pipeline.handle(request);
    last_trace = request.trace_id;
    return response;
  }

  static nlohmann::json body_of(const Response& response) { return nlohmann::json::parse(response.body); }

  Router router;
  RequestPipeline pipeline{router, std::nullopt};
  std::string last_trace;
};

struct ProblemCase {
  const char* name;
  const char* method;
  const char* target;
  const char* body;
  int status;
  const char* code;
  const char* field;  // "" when no field error is expected
};

void PrintTo(const ProblemCase& c, std::ostream* out) { *out << c.name; }

class ProblemAnswers : public PipelineTest, public ::testing::WithParamInterface<ProblemCase> {};

TEST_P(ProblemAnswers, HaveTheProblemShape) {
  const auto& c = GetParam();
  Response response = send(c.method, c.target, c.body);
  EXPECT_EQ(response.status, c.status);
  EXPECT_EQ(response.header_value("Content-Type"), "application/problem+json");
  auto body = body_of(response);
  EXPECT_EQ(body["status"], c.status);
  EXPECT_EQ(body["code"], c.code);
  EXPECT_TRUE(body["type"].is_string());
  EXPECT_TRUE(body["title"].is_string());
  EXPECT_FALSE(body["detail"].get<std::string>().empty());
  EXPECT_TRUE(body["errors"].is_array());
  EXPECT_EQ(body["traceId"], last_trace);
  EXPECT_TRUE(std::regex_match(body["traceId"].get<std::string>(), std::regex("[0-9a-f]{32}")));
  if (*c.field) {
    ASSERT_EQ(body["errors"].size(), 1u) << body.dump();
    EXPECT_EQ(body["errors"][0]["field"], c.field);
    EXPECT_FALSE(body["errors"][0]["message"].get<std::string>().empty());
  } else {
    EXPECT_TRUE(body["errors"].empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ProblemAnswers,
    ::testing::Values(
        ProblemCase{"malformed_json", "POST", "/api/things", "{\"name\": ", 400, "bad_request", ""},
        ProblemCase{"not_an_object", "POST", "/api/things", "[1, 2]", 400, "bad_request", ""},
        ProblemCase{"missing_field", "POST", "/api/things", "{}", 400, "invalid", "name"},
        ProblemCase{"wrong_type", "POST", "/api/things", "{\"name\": 5}", 400, "invalid", "name"},
        ProblemCase{"fraction_for_integer", "POST", "/api/things", "{\"name\": \"a\", \"count\": 1.5}", 400, "invalid",
                    "count"},
        ProblemCase{"unknown_route", "GET", "/api/nothing-here", "", 404, "not_found", ""},
        ProblemCase{"unknown_nested_route", "GET", "/api/things/a/b", "", 404, "not_found", ""},
        ProblemCase{"wrong_method", "PUT", "/api/things", "", 405, "method_not_allowed", ""},
        ProblemCase{"no_session", "GET", "/api/things/7", "", 401, "unauthorized", ""},
        ProblemCase{"handler_exception", "GET", "/api/broken", "", 500, "internal", ""},
        ProblemCase{"database_unreachable", "GET", "/api/database/unavailable", "", 503, "unavailable", ""},
        ProblemCase{"database_error", "GET", "/api/database/other", "", 500, "internal", ""},
        ProblemCase{"database_unique_violation", "GET", "/api/database/unique", "", 500, "internal", ""},
        ProblemCase{"database_retries_exhausted", "GET", "/api/database/serialization", "", 500, "internal", ""},
        ProblemCase{"database_refused_a_value", "GET", "/api/database/value", "", 400, "bad_request", ""},
        ProblemCase{"address_not_utf8", "GET", "/api/things/%ff", "", 400, "bad_request", ""},
        ProblemCase{"too_deep", "POST", "/api/things",
                    "{\"name\": "
                    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
                    "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
                    400, "bad_request", ""},
        ProblemCase{"text_with_u0000", "POST", "/api/things", "{\"name\": \"a\\u0000b\"}", 400, "bad_request", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PipelineTest, ReportsEveryWrongFieldAtOnce) {
  auto body = body_of(send("POST", "/api/things", R"({"name": true, "count": "x"})"));
  ASSERT_EQ(body["errors"].size(), 2u);
  EXPECT_EQ(body["errors"][0]["field"], "name");
  EXPECT_EQ(body["errors"][1]["field"], "count");
  EXPECT_EQ(body["errors"][0]["code"], "invalid_type");
}

TEST_F(PipelineTest, WrongMethodNamesTheAllowedOnes) {
  Response response = send("POST", "/api/things/7");
  EXPECT_EQ(response.status, 405);
  EXPECT_EQ(response.header_value("Allow"), "GET, DELETE");
}

TEST_F(PipelineTest, HandlerExceptionLeaksNoInternals) {
  Response response = send("GET", "/api/broken");
  EXPECT_EQ(response.body.find("notes_v2"), std::string::npos);
  EXPECT_EQ(response.body.find("secret"), std::string::npos);
  for (const char* kind : {"unavailable", "other", "unique", "serialization", "value"}) {
    response = send("GET", std::string("/api/database/") + kind);
    EXPECT_EQ(response.body.find("notes_v2"), std::string::npos) << kind;
    EXPECT_EQ(response.body.find("10.0.0.5"), std::string::npos) << kind;
  }
}

TEST_F(PipelineTest, HandlersGetParametersAndTheAccount) {
  Response response = send("GET", "/api/things/a%20b?x=1", "", {{"Authorization", "Bearer good"}});
  ASSERT_EQ(response.status, 200) << response.body;
  auto body = body_of(response);
  EXPECT_EQ(body["id"], "a b");
  EXPECT_EQ(body["account"], "account-1");
  EXPECT_EQ(response.header_value("Cache-Control"), "no-store");
}

TEST(BodyLimits, ComeFromTheRouteElseTheDefault) {
  Router router;
  router.add(
      "PUT", "/api/uploads/{id}", Access::public_route, [](Request&) { return Response::no_content(); },
      RouteOptions{.body_limit = 50 * 1024 * 1024});
  router.add("POST", "/api/things", Access::public_route, [](Request&) { return Response::no_content(); });
  RequestPipeline pipeline(router, std::nullopt);
  EXPECT_EQ(pipeline.body_limit("PUT", "/api/uploads/u1"), 50u * 1024 * 1024);
  EXPECT_EQ(pipeline.body_limit("POST", "/api/things"), default_body_limit);
  EXPECT_EQ(pipeline.body_limit("POST", "/api/uploads/u1"), default_body_limit) << "another method of the path";
  EXPECT_EQ(pipeline.body_limit("POST", "/api/unknown"), default_body_limit);
  EXPECT_EQ(pipeline.body_limit("POST", "/notes"), default_body_limit);
}

TEST_F(PipelineTest, EmptyBodyReadsAsEmptyObject) {
  auto body = body_of(send("POST", "/api/things", ""));
  EXPECT_EQ(body["code"], "invalid");
  EXPECT_EQ(body["errors"][0]["code"], "required");
}

struct TraceCase {
  const char* name;
  const char* header;
  const char* expected;  // "" when a fresh id is expected
};

void PrintTo(const TraceCase& c, std::ostream* out) { *out << c.name; }

class TraceParents : public PipelineTest, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(TraceParents, DecideTheTraceId) {
  const auto& c = GetParam();
  Response response = send("GET", "/api/nothing", "", {{"traceparent", c.header}});
  std::string trace = body_of(response)["traceId"];
  EXPECT_TRUE(std::regex_match(trace, std::regex("[0-9a-f]{32}"))) << trace;
  if (*c.expected)
    EXPECT_EQ(trace, c.expected);
  else
    EXPECT_EQ(std::string(c.header).find(trace), std::string::npos) << "took the id of an invalid header";
}

INSTANTIATE_TEST_SUITE_P(
    Headers, TraceParents,
    ::testing::Values(
        TraceCase{"valid", "00-4bf92f3577b34da6a3ce929d0e0e4736-00f067aa0ba902b7-01",
                  "4bf92f3577b34da6a3ce929d0e0e4736"},
        TraceCase{"valid_unsampled", "00-4bf92f3577b34da6a3ce929d0e0e4736-00f067aa0ba902b7-00",
                  "4bf92f3577b34da6a3ce929d0e0e4736"},
        TraceCase{"later_version_with_more", "01-4bf92f3577b34da6a3ce929d0e0e4736-00f067aa0ba902b7-01-extra",
                  "4bf92f3577b34da6a3ce929d0e0e4736"},
        TraceCase{"upper_case", "00-4BF92F3577B34DA6A3CE929D0E0E4736-00f067aa0ba902b7-01", ""},
        TraceCase{"all_zero_trace", "00-00000000000000000000000000000000-00f067aa0ba902b7-01", ""},
        TraceCase{"all_zero_parent", "00-4bf92f3577b34da6a3ce929d0e0e4736-0000000000000000-01", ""},
        TraceCase{"version_ff", "ff-4bf92f3577b34da6a3ce929d0e0e4736-00f067aa0ba902b7-01", ""},
        TraceCase{"version_00_with_more", "00-4bf92f3577b34da6a3ce929d0e0e4736-00f067aa0ba902b7-01-extra", ""},
        TraceCase{"short_trace", "00-4bf92f3577b34da6a3ce929d0e0e47-00f067aa0ba902b7-01", ""},
        TraceCase{"not_hex", "00-4bf92f3577b34da6a3ce929d0e0e47zz-00f067aa0ba902b7-01", ""},
        TraceCase{"garbage", "hello", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FreshTraceIds, AreLowerHexAndDiffer) {
  std::string a = fresh_trace_id(), b = fresh_trace_id();
  EXPECT_TRUE(std::regex_match(a, std::regex("[0-9a-f]{32}")));
  EXPECT_NE(a, b);
}

}  // namespace
