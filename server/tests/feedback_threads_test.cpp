// Feedback threads between a sender and the administrators: unread state on
// both sides, the inbox and its filters, the reply mail, the administrators'
// guard, and what the account export and account deletion do with feedback.
#include "feedback_fixture.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace morvantile::testing {
namespace {

using nlohmann::json;

// Returns both counters as one object, so a test can compare the pair at once or pick a single
// side.
json unread(HttpClient& client) { return expect_status(client.get("/api/feedback/unread-count"), 200); }

// Walks one thread through a full exchange and reads both counters after each step. The steps
// build on one another: every count expected here depends on the seen, unseen and reply calls made
// before it.
TEST(FeedbackThreads, ThreadWithUnreadCountsOnBothSides) {
  TestServer server(with_feedback_admin());
  auto ann = signed_in_browser(server, "ann@example.com");
  auto admin = signed_in_browser(server, feedback_admin);

  auto sent = expect_status(
      ann->post("/api/feedback", {{"category", "bug"}, {"app", "notes"}, {"message", "  The tree forgets a folder. "}}),
      201);
  // The message was sent with two spaces in front and one behind; the stored text is trimmed.
  EXPECT_EQ(sent["message"], "The tree forgets a folder.");
  EXPECT_EQ(sent["status"], "new");
  // The sender's own message starts out read for the sender, while the administrators' inbox below
  // already counts it.
  EXPECT_EQ(sent["unread"], false);
  const auto id = id_of(sent);
  EXPECT_EQ(unread(*ann), json({{"mine", 0}, {"inbox", 0}})) << "only administrators have an inbox";
  EXPECT_EQ(unread(*admin), json({{"mine", 0}, {"inbox", 1}}));

  // The administrator opens it: the inbox count drops; then replies.
  auto as_admin = expect_status(admin->get("/api/feedback/" + id), 200);
  EXPECT_EQ(as_admin["feedback"]["email"], "ann@example.com");
  // Fetching the thread does not mark it as read. It is still unread in this answer, and only the
  // separate seen call below takes it out of the inbox count.
  EXPECT_EQ(as_admin["feedback"]["unread"], true);
  ASSERT_EQ(admin->post("/api/feedback/" + id + "/seen", json::object()).status, 204);
  EXPECT_EQ(unread(*admin)["inbox"], 0);
  auto reply = expect_status(admin->post("/api/feedback/" + id + "/replies", {{"message", "Which folder?"}}), 201);
  EXPECT_EQ(reply["fromAdmin"], true);

  // The sender sees one unread thread until opening it.
  EXPECT_EQ(unread(*ann)["mine"], 1);
  auto mine = expect_status(ann->get("/api/feedback/mine"), 200);
  EXPECT_EQ(mine["items"][0]["unread"], true);
  auto thread = expect_status(ann->get("/api/feedback/" + id), 200);
  ASSERT_EQ(thread["replies"].size(), 1u);
  EXPECT_EQ(thread["replies"][0]["message"], "Which folder?");
  ASSERT_EQ(ann->post("/api/feedback/" + id + "/seen", json::object()).status, 204);
  EXPECT_EQ(unread(*ann)["mine"], 0);
  const auto seen_at = expect_status(admin->get("/api/feedback/" + id), 200)["feedback"]["userSeenAt"];
  // The times are compared as strings, which orders them correctly only while both fields use the
  // same format with the largest unit first. Equal is allowed, since reply and reading may fall on
  // the same instant.
  EXPECT_GE(seen_at.get<std::string>(), reply["createdAt"].get<std::string>()) << "the administrator sees it was read";

  // The sender answers: the inbox has it again; unseen brings the sender's back.
  auto answer = expect_status(ann->post("/api/feedback/" + id + "/replies", {{"message", "Projects"}}), 201);
  EXPECT_EQ(answer["fromAdmin"], false);
  // The administrator's earlier seen call covers only what had been written by then, so a new
  // answer makes the same thread unread again.
  EXPECT_EQ(unread(*admin)["inbox"], 1);
  EXPECT_EQ(unread(*ann)["mine"], 0) << "writing is reading";
  ASSERT_EQ(ann->post("/api/feedback/" + id + "/unseen", json::object()).status, 204);
  EXPECT_EQ(unread(*ann)["mine"], 1);

  // Someone else cannot see, answer or mark it.
  auto bob = signed_in_browser(server, "bob@example.com");
  // The answer is 404 and not 403, so Bob does not learn that a thread with this id exists.
  // Reading, replying and marking all have to agree on this.
  EXPECT_EQ(bob->get("/api/feedback/" + id).status, 404);
  EXPECT_EQ(bob->post("/api/feedback/" + id + "/replies", {{"message", "Me too"}}).status, 404);
  EXPECT_EQ(bob->post("/api/feedback/" + id + "/seen", json::object()).status, 404);
  EXPECT_EQ(expect_status(bob->get("/api/feedback/mine"), 200)["items"].size(), 0u);
}

// Pins down who gets mail: an administrator's reply sends exactly one message to the sender, and
// the sender's reply sends none.
TEST(FeedbackThreads, AReplyIsMailedToTheSenderWithALink) {
  TestServer server(with_feedback_admin());
  auto ann = signed_in_browser(server, "ann@example.com");
  auto admin = signed_in_browser(server, feedback_admin);
  const auto id = id_of(expect_status(ann->post("/api/feedback", {{"category", "general"}, {"message", "Hello"}}), 201));
  // Counts from a baseline, because earlier steps may already have put mail in the outbox.
  const auto mails_before = server.outbox().size();
  expect_status(admin->post("/api/feedback/" + id + "/replies", {{"message", "Thanks for writing."}}), 201);
  // Has to be an ASSERT: the next line dereferences the latest mail, which is the reply's mail
  // only if exactly one was added.
  ASSERT_EQ(server.outbox().size(), mails_before + 1);
  const auto mail = *server.latest_mail();
  EXPECT_NE(mail.find("To: ann@example.com"), std::string::npos) << mail;
  EXPECT_NE(mail.find("Thanks for writing."), std::string::npos) << mail;
  EXPECT_NE(mail.find(server.base_url() + "/feedback/" + id), std::string::npos) << mail;

  // The sender's own replies mail nobody.
  expect_status(ann->post("/api/feedback/" + id + "/replies", {{"message", "You are welcome."}}), 201);
  // Still the one mail from the administrator's reply, so the second reply added nothing.
  EXPECT_EQ(server.outbox().size(), mails_before + 1);
}

// Sends one broken body after another and expects each refusal to name exactly the field at fault,
// then sends the longest message that is still allowed.
TEST(FeedbackThreads, WhatMayBeSent) {
  TestServer server(with_feedback_admin());
  auto ann = signed_in_browser(server, "ann@example.com");
  struct Case {
    json body;
    std::string field;
  };
  // Each row breaks one rule. The last one has no category either, yet only pollItemId is
  // reported: a message that names a poll item needs no category, and that item does not exist.
  // The category poll_item cannot be chosen directly; the server sets it itself, as the inbox test
  // shows.
  const std::vector<Case> refused = {
      {{{"category", "bug"}}, "message"},
      {{{"category", "bug"}, {"message", "   "}}, "message"},
      {{{"category", "bug"}, {"message", std::string(5001, 'x')}}, "message"},
      {{{"message", "Hi"}}, "category"},
      {{{"category", "whatever"}, {"message", "Hi"}}, "category"},
      {{{"category", "poll_item"}, {"message", "Hi"}}, "category"},
      {{{"category", "general"}, {"app", "/notes"}, {"message", "Hi"}}, "app"},
      {{{"message", "Hi"}, {"pollItemId", "00000000-0000-4000-8000-000000000000"}}, "pollItemId"},
  };
  for (const auto& c : refused) {
    auto answer = ann->post("/api/feedback", c.body);
    // Cuts the printed body to 80 characters, so the row with 5001 letters does not flood the
    // failure output.
    EXPECT_EQ(answer.status, 400) << c.body.dump().substr(0, 80);
    EXPECT_EQ(error_fields(answer), std::vector<std::string>{c.field}) << c.body.dump().substr(0, 80);
  }
  // 5000 characters pass while 5001 were refused above, which fixes the limit on both sides.
  expect_status(ann->post("/api/feedback", {{"category", "bug"}, {"message", std::string(5000, 'x')}}), 201);
}

// Sets up two standalone messages and one poll comment, then checks which of them each filter lets
// through. The status change in the middle matters: the later queries expect the bug to be
// reviewed already.
TEST(FeedbackThreads, TheInboxFiltersAndStatuses) {
  TestServer server(with_feedback_admin());
  auto ann = signed_in_browser(server, "ann@example.com");
  auto admin = signed_in_browser(server, feedback_admin);
  const auto bug = id_of(expect_status(ann->post("/api/feedback", {{"category", "bug"}, {"message", "Broken"}}), 201));
  // Keeps the two creation times apart; with equal times the order expected below would not be
  // settled.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // newest first, by the clock
  expect_status(ann->post("/api/feedback", {{"category", "feature_idea"}, {"message", "Dark graph"}}), 201);
  auto poll = make_poll(*admin, {"Maps", "Music"});
  expect_status(admin->post("/api/admin/polls/" + id_of(poll) + "/start", json::object()), 200);
  // The proposal's id comes from the answer to the poll's creation and stays valid after the
  // start, as the comment on it is accepted.
  const auto item = id_of(poll["items"][0]);
  auto comment = expect_status(ann->post("/api/feedback", {{"pollItemId", item}, {"message", "Yes please"}}), 201);
  EXPECT_EQ(comment["category"], "poll_item");

  // Collects the messages of a single page in the order the server sent them, so comparing lists
  // checks the sorting as well as the filter. It does not follow a cursor to further pages.
  auto messages = [&](const std::string& query) {
    std::vector<std::string> found;
    const auto page = expect_status(admin->get("/api/admin/feedback" + query), 200);
    for (const auto& f : page["items"]) found.push_back(f["message"]);
    return found;
  };
  using List = std::vector<std::string>;
  // The poll comment is the newest of the three, but standalone leaves it out.
  EXPECT_EQ(messages("?standalone=true"), (List{"Dark graph", "Broken"}));
  EXPECT_EQ(messages("?category=bug"), (List{"Broken"}));
  EXPECT_EQ(messages("?pollId=" + id_of(poll) + "&pollItemId=" + item), (List{"Yes please"}));
  expect_status(admin->patch("/api/admin/feedback/" + bug, {{"status", "reviewed"}}), 200);
  EXPECT_EQ(messages("?status=new&standalone=true"), (List{"Dark graph"}));
  EXPECT_EQ(messages("?status=reviewed"), (List{"Broken"}));
  // Two standalone messages exist, so getting one shows that the limit is applied. The status all
  // stands for no filter by status.
  EXPECT_EQ(messages("?status=all&standalone=true&limit=1").size(), 1u);
  EXPECT_EQ(admin->get("/api/admin/feedback?status=old").status, 400);
  EXPECT_EQ(admin->patch("/api/admin/feedback/" + bug, {{"status", "done"}}).status, 400);
  // Broken and Dark graph make 2. Setting Broken to reviewed did not take it out of the count:
  // status and unread state are separate.
  EXPECT_EQ(expect_status(admin->get("/api/feedback/unread-count"), 200)["inbox"], 2) << "poll comments stay out";
}

// Every administrators' operation refuses other accounts and signed-out
// clients, and lets the administrator through.
TEST(FeedbackThreads, AdministratorsOnly) {
  TestServer server(with_feedback_admin());
  auto admin = signed_in_browser(server, feedback_admin);
  auto ann = signed_in_browser(server, "ann@example.com");
  auto nobody = browser_client(server);
  const auto poll = id_of(make_poll(*admin, {"One", "Two"}));
  const auto feedback =
      id_of(expect_status(ann->post("/api/feedback", {{"category", "general"}, {"message", "Hi"}}), 201));
  // The extra braces make each proposal an object. With one pair fewer, the JSON library would
  // read the two title pairs as something other than a list of objects.
  const json poll_body = {{"title", "Edited"}, {"items", {{{"title", "A"}}, {{"title", "B"}}}}};
  struct Case {
    std::string method;
    std::string path;
    json body;
    long admin_status;
  };
  // The order matters, because the administrator runs these rows from top to bottom on one poll:
  // it is edited while still a draft, then started, then ended, and deleted last. A new row that
  // needs the poll belongs above the DELETE. A null body stands for a request without one.
  const std::vector<Case> cases = {
      {"GET", "/api/admin/feedback", nullptr, 200},
      {"PATCH", "/api/admin/feedback/" + feedback, {{"status", "reviewed"}}, 200},
      {"GET", "/api/admin/polls", nullptr, 200},
      {"POST", "/api/admin/polls", poll_body, 201},
      {"GET", "/api/admin/polls/" + poll, nullptr, 200},
      {"PUT", "/api/admin/polls/" + poll, poll_body, 200},
      {"GET", "/api/admin/polls/" + poll + "/results", nullptr, 200},
      {"POST", "/api/admin/polls/" + poll + "/start", json::object(), 200},
      {"POST", "/api/admin/polls/" + poll + "/end", json::object(), 200},
      {"DELETE", "/api/admin/polls/" + poll, nullptr, 204},
  };
  // A null body goes out as an empty string without a content type; everything else is sent as
  // JSON.
  auto send = [](HttpClient& client, const Case& c) {
    return client.request(c.method, c.path, c.body.is_null() ? std::string() : c.body.dump(),
                          c.body.is_null() ? std::string() : "application/json");
  };
  // Runs before the administrator's loop, while the poll and the feedback still exist, so 403 and
  // 401 come from the guard and not from a missing record. A signed-in account without the right
  // gets 403, a client without a session 401.
  for (const auto& c : cases) {
    auto refused = send(*ann, c);
    EXPECT_EQ(refused.status, 403) << c.method << " " << c.path;
    EXPECT_EQ(refused.json()["code"], "forbidden") << c.method << " " << c.path;
    EXPECT_EQ(refused.json()["detail"], "Only administrators can do this.");
    EXPECT_EQ(send(*nobody, c).status, 401) << c.method << " " << c.path;
  }
  for (const auto& c : cases) EXPECT_EQ(send(*admin, c).status, c.admin_status) << c.method << " " << c.path << " " << send(*admin, c).body;
  // The account's own description agrees with the refusals: its list of permissions is there, but
  // empty.
  EXPECT_EQ(expect_status(ann->get("/api/iam/me"), 200)["permissions"], json::array());

}

// Gives Ann a ballot, a message and a reply, and Bob a thread of his own as the control. Ann's
// export is taken before her account is deleted, and the administrator's account goes last, since
// it is needed to look at what Ann's deletion left behind.
TEST(FeedbackThreads, ExportAndAccountDeletion) {
  TestServer server(with_feedback_admin());
  auto ann = signed_in_browser(server, "ann@example.com");
  auto admin = signed_in_browser(server, feedback_admin);
  auto poll = make_poll(*admin, {"Maps", "Music"});
  expect_status(admin->post("/api/admin/polls/" + id_of(poll) + "/start", json::object()), 200);
  // Votes for the second proposal only, whose id is then looked for in the exported ballots.
  expect_status(ann->put("/api/polls/" + id_of(poll) + "/ballot", {{"yes", {id_of(poll["items"][1])}}, {"no", json::array()}}), 200);
  const auto id = id_of(expect_status(ann->post("/api/feedback", {{"category", "bug"}, {"message", "Broken"}}), 201));
  expect_status(admin->post("/api/feedback/" + id + "/replies", {{"message", "Fixed"}}), 201);
  auto bob = signed_in_browser(server, "bob@example.com");
  const auto bobs =
      id_of(expect_status(bob->post("/api/feedback", {{"category", "general"}, {"message", "Note from Bob"}}), 201));
  expect_status(admin->post("/api/feedback/" + bobs + "/replies", {{"message", "Hello Bob"}}), 201);

  auto files = exported(server, *ann);
  // Checked with count first, because looking up a missing name with brackets gives an empty
  // string, and the check for Bob's text below would then pass without any file.
  ASSERT_TRUE(files.count("feedback/feedback.jsonl"));
  EXPECT_NE(files["feedback/feedback.jsonl"].find("Broken"), std::string::npos);
  EXPECT_NE(files["feedback/replies.jsonl"].find("Fixed"), std::string::npos);
  EXPECT_NE(files["feedback/ballots.jsonl"].find(id_of(poll["items"][1])), std::string::npos);
  EXPECT_EQ(files["feedback/feedback.jsonl"].find("Note from Bob"), std::string::npos);

  // Goes through request and not del, because this DELETE carries a JSON body with the address to
  // confirm.
  ASSERT_EQ(ann->request("DELETE", "/api/account", json({{"confirmEmail", "ann@example.com"}}).dump(), "application/json").status, 204);
  EXPECT_EQ(admin->get("/api/feedback/" + id).status, 404) << "the sender's feedback went with the account";
  // Ann's was the only ballot, so the count falls back to 0 when her account goes, while the poll
  // itself stays.
  EXPECT_EQ(expect_status(admin->get("/api/admin/polls/" + id_of(poll)), 200)["ballotCount"], 0);
  // Of the two messages only Bob's is left.
  EXPECT_EQ(expect_status(admin->get("/api/admin/feedback"), 200)["items"].size(), 1u);

  // An administrator's replies stay in the sender's thread when the administrator's account goes.
  ASSERT_EQ(admin->request("DELETE", "/api/account", json({{"confirmEmail", feedback_admin}}).dump(), "application/json").status, 204);
  auto thread = expect_status(bob->get("/api/feedback/" + bobs), 200);
  ASSERT_EQ(thread["replies"].size(), 1u);
  EXPECT_EQ(thread["replies"][0]["message"], "Hello Bob");
  // The mark outlives the account that wrote the reply, so it cannot depend on looking up the
  // author.
  EXPECT_EQ(thread["replies"][0]["fromAdmin"], true);
}

}  // namespace
}  // namespace morvantile::testing
