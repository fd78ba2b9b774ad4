// Uploads on both storage engines: the whole road of a file, and every way
// an upload can go wrong without leaving half a file or someone else's bytes
// readable.
#include "hashing/sha256.hpp"
#include "files_fixture.hpp"
#include "notes_fixture.hpp"
#include "support/raw_connection.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <thread>

namespace morvantile::testing {
namespace {

using nlohmann::json;

// Every test of this fixture runs once for each storage engine named at the instantiation below.
// The members depend on one another from top to bottom: the reference needs files, and the sign-in
// needs the server.
class FileUploads : public ::testing::TestWithParam<std::string> {
 protected:
  FilesServer files{{.storage = GetParam()}};
  TestServer& server = files.server();
  std::unique_ptr<HttpClient> ann = signed_in_browser(server, "ann@example.com");
};

std::string id_of(const json& entity) { return entity["id"]; }

// Waits for work the server finishes after it has answered, such as removing blobs. It asks every
// 50 milliseconds for up to 10 seconds on a clock that time changes do not move, and once more
// after the deadline, so a condition met during the last pause still counts.
bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

TEST_P(FileUploads, AFileGoesUpIsListedAndReadsBackInlineOrAsADownload) {
  const auto png = png_bytes();
  // The quotation marks in the name are there for the download header checked further down.
  auto slot = make_slot(*ann, "Pixel \"one\".png", png.size());
  EXPECT_EQ(slot["file"]["status"], "pending");
  // Not listed until completed.
  EXPECT_TRUE(expect_answer(ann->get("/api/files"), 200)["items"].empty());
  auto stored = put_bytes(slot, png);
  ASSERT_GE(stored.status, 200) << stored.body;
  ASSERT_LT(stored.status, 300) << stored.body;
  auto file = expect_answer(ann->post("/api/files/" + id_of(slot["file"]) + "/complete", json::object()), 200);
  EXPECT_EQ(file["size"], png.size());
  // The status belongs to the upload; the finished file no longer carries one.
  EXPECT_FALSE(file.contains("status"));
  EXPECT_EQ(names(expect_answer(ann->get("/api/files"), 200)), std::vector<std::string>{"Pixel \"one\".png"});

  const auto inline_url = expect_answer(ann->get("/api/files/" + id_of(file) + "/url"), 200)["url"].get<std::string>();
  auto shown = send_to("GET", inline_url);
  ASSERT_EQ(shown.status, 200) << shown.body;
  EXPECT_EQ(shown.body, png);
  // make_slot announces application/octet-stream for every file, so the server did not simply
  // repeat the announced type.
  EXPECT_EQ(shown.header("content-type").value_or(""), "image/png");
  // Searching backwards from position 0 can only match at the very start, so this tests that the
  // header begins with inline.
  EXPECT_EQ(shown.header("content-disposition").value_or("").rfind("inline", 0), 0u);

  const auto download_url =
      expect_answer(ann->get("/api/files/" + id_of(file) + "/url?download=true"), 200)["url"].get<std::string>();
  auto downloaded = send_to("GET", download_url);
  ASSERT_EQ(downloaded.status, 200);
  EXPECT_EQ(downloaded.body, png);
  // The header gives the name twice: a plain form in which the quotation marks became underscores,
  // and an encoded UTF-8 form that keeps them, with a space as %20 and a quotation mark as %22.
  EXPECT_EQ(downloaded.header("content-disposition").value_or(""),
            "attachment; filename=\"Pixel _one_.png\"; filename*=UTF-8''Pixel%20%22one%22.png");

  auto usage = expect_answer(ann->get("/api/files/usage"), 200);
  EXPECT_EQ(usage["usedBytes"], png.size());
  EXPECT_EQ(usage["files"], 1);
  EXPECT_EQ(usage["enabled"], true);
}

TEST_P(FileUploads, ALargeFileArrivesWholeAndReadsBackTheSame) {
  // 3145745 bytes: the 17 on top of 3 MiB make sure the last block of a copy in round sizes is
  // only partly filled.
  std::string bytes(3 * 1024 * 1024 + 17, '\0');
  std::uint32_t state = 7;
  // A simple generator with a fixed seed, so each run sends the same bytes. The 32-bit state wraps
  // around by design, and its top byte is used because the low bits of such a generator repeat
  // after a few steps.
  for (auto& c : bytes) c = static_cast<char>((state = state * 1103515245 + 12345) >> 24);
  auto file = upload(*ann, "big.bin", bytes);
  auto url = expect_answer(ann->get("/api/files/" + id_of(file) + "/url"), 200)["url"].get<std::string>();
  auto read = send_to("GET", url);
  ASSERT_EQ(read.status, 200);
  EXPECT_EQ(read.body.size(), bytes.size());
  // Compared inside EXPECT_TRUE, so that a difference does not print megabytes of binary data.
  EXPECT_TRUE(read.body == bytes);
  EXPECT_EQ(read.header("content-type").value_or(""), "application/octet-stream");
  if (files.s3()) return;
  // The local store answers one range, as media players seek.
  auto part = send_to("GET", url, {}, {{"Range", "bytes=1000-1999"}});
  EXPECT_EQ(part.status, 206);
  // Both ends of a range are included, so 1000 to 1999 is 1000 bytes.
  EXPECT_TRUE(part.body == bytes.substr(1000, 1000));
  EXPECT_EQ(part.header("content-range").value_or(""), "bytes 1000-1999/" + std::to_string(bytes.size()));
  // The last byte has the index size minus one, so a range starting at the size has nothing to
  // give and gets 416.
  EXPECT_EQ(send_to("GET", url, {}, {{"Range", "bytes=" + std::to_string(bytes.size()) + "-"}}).status, 416);
}

// The address is asked for without download=true, yet the file comes as an attachment with a
// neutral type, so a browser does not run its script as a page.
TEST_P(FileUploads, MarkupIsNeverShownInline) {
  auto file = upload(*ann, "page.html", "<html><script>alert(1)</script></html>");
  auto url = expect_answer(ann->get("/api/files/" + id_of(file) + "/url"), 200)["url"].get<std::string>();
  auto shown = send_to("GET", url);
  ASSERT_EQ(shown.status, 200);
  EXPECT_EQ(shown.header("content-type").value_or(""), "application/octet-stream");
  EXPECT_EQ(shown.header("content-disposition").value_or("").rfind("attachment", 0), 0u);
}

TEST_P(FileUploads, MoreBytesThanTheSlotAreNotKept) {
  auto slot = make_slot(*ann, "big.bin", 10);
  auto stored = put_bytes(slot, std::string(11, 'x'));
  // Only the local store is expected to refuse during the PUT itself. With S3 the bytes do not
  // pass through the server, so both engines are judged by the complete call.
  if (!files.s3()) EXPECT_EQ(stored.status, 413);
  auto completed = ann->post("/api/files/" + id_of(slot["file"]) + "/complete", json::object());
  EXPECT_EQ(completed.status, 409);
  EXPECT_EQ(completed.json()["code"], "upload_incomplete");
  EXPECT_TRUE(expect_answer(ann->get("/api/files"), 200)["items"].empty());
}

TEST_P(FileUploads, BytesOtherThanTheAnnouncedDigestAreRefused) {
  const std::string announced = "the announced text", sent = "another text here!";
  // The lengths must match, or the upload would be refused for its size and the digest would never
  // be tested.
  ASSERT_EQ(announced.size(), sent.size());
  auto slot = make_slot(*ann, "notes.txt", sent.size(), std::nullopt, hashing::sha256_hex(announced));
  auto stored = put_bytes(slot, sent);
  if (!files.s3()) {
    EXPECT_EQ(stored.status, 400);
    EXPECT_EQ(stored.json()["code"], "digest_mismatch");
  }
  auto completed = ann->post("/api/files/" + id_of(slot["file"]) + "/complete", json::object());
  EXPECT_EQ(completed.status, 409);
  // The local store compares the digest while receiving and keeps nothing, so for it the bytes are
  // still missing. With S3 the wrong bytes may already be stored, and the mismatch is found at
  // completion.
  EXPECT_EQ(completed.json()["code"], files.s3() ? "digest_mismatch" : "upload_incomplete");
  // The right bytes still go through the same slot.
  ASSERT_LT(put_bytes(slot, announced).status, 300);
  EXPECT_EQ(expect_answer(ann->post("/api/files/" + id_of(slot["file"]) + "/complete", json::object()), 200)["size"],
            announced.size());
}

// Bob knows the real ids of a finished file and of an unfinished upload and tries each operation
// on them.
TEST_P(FileUploads, AnotherAccountReadsNothingAndChangesNothing) {
  auto file = upload(*ann, "mine.txt", "ann's words");
  auto slot = make_slot(*ann, "unfinished.txt", 3);
  auto bob = signed_in_browser(server, "bob@example.com");
  const std::string f = "/api/files/" + id_of(file), s = "/api/files/" + id_of(slot["file"]);
  struct Case {
    std::string method, path;
    json body;
  };
  // Each row is valid for the owner, so the expected 404 comes from the account and not from a
  // malformed request. It also does not tell Bob that the ids exist.
  const std::vector<Case> cases = {
      {"GET", f + "/url", nullptr},
      {"PATCH", f, {{"name", "bob's"}}},
      {"POST", s + "/complete", json::object()},
      {"DELETE", s, nullptr},
      {"POST", "/api/files/delete", {{"items", {{{"kind", "file"}, {"id", id_of(file)}}}}}},
      {"POST", "/api/files/move", {{"items", {{{"kind", "file"}, {"id", id_of(file)}}}}}},
  };
  for (const auto& c : cases) {
    auto answer = bob->request(c.method, c.path, c.body.is_null() ? "" : c.body.dump(), c.body.is_null() ? "" : "application/json");
    EXPECT_EQ(answer.status, 404) << c.method << " " << c.path << ": " << answer.body;
  }
  EXPECT_TRUE(expect_answer(bob->get("/api/files"), 200)["items"].empty());
  EXPECT_TRUE(expect_answer(bob->get("/api/files?q=mine"), 200)["items"].empty());
  // Ann's file is still there after Bob's attempts to rename, move and delete it.
  EXPECT_EQ(expect_answer(ann->get(f + "/url"), 200).contains("url"), true);
}

TEST_P(FileUploads, AnUploadStoredBeforeACrashCompletesAfterTheRestart) {
  auto slot = make_slot(*ann, "survivor.txt", 5);
  ASSERT_LT(put_bytes(slot, "12345").status, 300);
  // SIGKILL cannot be caught, so the server gets no chance to tidy up or write anything out.
  server.signal(SIGKILL);
  server.stop();
  // What a crash mid-upload leaves in the spool folder is gone after the restart.
  std::ofstream(server.data_dir() / "spool" / "upload-left-by-a-crash") << "half";
  server.start();
  EXPECT_FALSE(std::filesystem::exists(server.data_dir() / "spool" / "upload-left-by-a-crash"));
  auto again = signed_in_browser(server, "ann@example.com");
  EXPECT_TRUE(expect_answer(again->get("/api/files"), 200)["items"].empty());
  // Works with the id from before the crash: both the slot and its bytes have to survive the
  // restart, although the file was not listed yet.
  expect_answer(again->post("/api/files/" + id_of(slot["file"]) + "/complete", json::object()), 200);
  EXPECT_EQ(names(expect_answer(again->get("/api/files"), 200)), std::vector<std::string>{"survivor.txt"});
}

// Covers two ways for bytes to go: dropping an upload that was never completed, and purging a
// folder with files on two levels.
TEST_P(FileUploads, DeletingForeverRemovesTheBytesAndDroppingAnUnfinishedUploadToo) {
  const auto account = account_id_of(*ann);
  auto folder = make_file_folder(*ann, "Term 1");
  auto inner = make_file_folder(*ann, "Week 1", id_of(folder));
  upload(*ann, "a.txt", "alpha", id_of(folder));
  upload(*ann, "b.txt", "bravo", id_of(inner));
  auto slot = make_slot(*ann, "c.txt", 5);
  ASSERT_LT(put_bytes(slot, "charl").status, 300);
  // Two finished files and one unfinished upload; bytes count as stored as soon as the PUT
  // succeeds.
  ASSERT_EQ(files.stored_blobs(account), 3u);
  ASSERT_EQ(ann->del("/api/files/" + id_of(slot["file"])).status, 204);
  // The blob may still be there when the 204 arrives, so the count is awaited, not read once.
  EXPECT_TRUE(eventually([&] { return files.stored_blobs(account) == 2; }));

  expect_answer(ann->post("/api/files/delete", {{"items", {{{"kind", "folder"}, {"id", id_of(folder)}}}}}), 204);
  ASSERT_EQ(ann->del("/api/files/folders/" + id_of(folder) + "/purge").status, 204);
  // Purging the outer folder has to reach b.txt in the inner one as well.
  EXPECT_TRUE(eventually([&] { return files.stored_blobs(account) == 0; }));
  EXPECT_EQ(expect_answer(ann->get("/api/files/usage"), 200)["trashedBytes"], 0);
}

TEST_P(FileUploads, DeletingTheAccountRemovesItsBytesAndTheExportCarriesThem) {
  upload(*ann, "kept.txt", "exported bytes");
  auto entries = exported(server, *ann);
  bool found = false;
  // Looks at both ends of the entry's name only, since a part in between is not known to the test.
  // The content must match as well, so an entry with the right name is not enough.
  for (const auto& [name, content] : entries)
    if (name.ends_with("/kept.txt") && name.rfind("files/bytes/", 0) == 0) found = content == "exported bytes";
  EXPECT_TRUE(found);
  EXPECT_TRUE(entries.count("files/files.jsonl"));

  const auto account = account_id_of(*ann);
  ASSERT_EQ(files.stored_blobs(account), 1u);
  ASSERT_EQ(ann->request("DELETE", "/api/account", json({{"confirmEmail", "ann@example.com"}}).dump(), "application/json").status,
            204);
  EXPECT_TRUE(eventually([&] { return files.stored_blobs(account) == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Storage, FileUploads, ::testing::Values("local", "s3"));

// The local store's own addresses, which the server signs and checks itself.
TEST(LocalBlobAddresses, AnAlteredAddressIsRefused) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto bob = signed_in_browser(server, "bob@example.com");
  auto slot = make_slot(*ann, "a.txt", 4);
  const std::string url = slot["upload"]["url"];
  auto bobs_slot = make_slot(*bob, "b.txt", 4);
  const std::string bobs_id = bobs_slot["file"]["id"];
  // Returns the text unchanged when the part is not found. The address would then still be valid
  // and the 403 expected below would not come, so a changed address format does not go unnoticed.
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  const std::string ann_id = slot["file"]["id"];
  const std::string signature = url.substr(url.find("signature=") + 10);
  std::string flipped = signature;
  // Picks a different letter when the first one is already A, so the signature changes in every
  // case.
  flipped[0] = flipped[0] == 'A' ? 'B' : 'A';
  const std::vector<std::pair<std::string, std::string>> altered = {
      {"signature", replace(url, signature, flipped)},
      {"size", replace(url, "size=4", "size=5")},
      {"file", replace(url, ann_id, bobs_id)},
      {"expires", replace(url, "expires=", "expires=9")},
      {"no signature", url.substr(0, url.find("&signature="))},
  };
  for (const auto& [what, address] : altered) {
    // The row that changes the size sends five bytes to match it, so the length cannot be the
    // reason for the refusal.
    auto answer = send_to("PUT", address, what == "size" ? "12345" : "1234");
    EXPECT_EQ(answer.status, 403) << what << ": " << answer.body;
  }
  // A reading address works for its own file only.
  ASSERT_LT(put_bytes(slot, "1234").status, 300);
  auto file = expect_answer(ann->post("/api/files/" + ann_id + "/complete", json::object()), 200);
  const std::string read = expect_answer(ann->get("/api/files/" + ann_id + "/url"), 200)["url"];
  EXPECT_EQ(send_to("GET", read).status, 200);
  EXPECT_EQ(send_to("GET", replace(read, ann_id, bobs_id)).status, 403);
  // Adds a parameter that was not there when the address was signed; additions have to be refused
  // just like changes.
  EXPECT_EQ(send_to("GET", replace(read, "&key=", "&download=1&key=")).status, 403);
  EXPECT_EQ(send_to("GET", replace(read, "expires=", "expires=1")).status, 403);
}

TEST(LocalBlobAddresses, ASlotTakesBytesOnceAndExactlyItsSize) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto slot = make_slot(*ann, "a.txt", 4);
  // Three bytes for a slot of four are refused, and the slot stays open for the next attempt.
  EXPECT_EQ(put_bytes(slot, "123").json()["code"], "size_mismatch");
  EXPECT_EQ(put_bytes(slot, "1234").status, 204);
  auto twice = put_bytes(slot, "5678");
  // The second body has the right size, so the conflict comes from the slot having been filled
  // already.
  EXPECT_EQ(twice.status, 409);
  EXPECT_EQ(twice.json()["code"], "slot_used");
  expect_answer(ann->post("/api/files/" + slot["file"]["id"].get<std::string>() + "/complete", json::object()), 200);
  EXPECT_EQ(put_bytes(slot, "5678").status, 404);  // no longer an upload at all
}

TEST(LocalBlobAddresses, AnUploadWithoutALengthIsRefused) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto slot = make_slot(*ann, "a.txt", 4);
  const std::string url = slot["upload"]["url"];
  const auto target = url.substr(url.find("/api/"));
  RawConnection connection(server.port());
  // Written by hand as a chunked request, which has no Content-Length. The single chunk holds
  // exactly the four bytes the slot expects, so only the missing length can lead to the 411.
  connection.send("PUT " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n1234\r\n0\r\n\r\n");
  EXPECT_NE(connection.read_until("\r\n\r\n").find("HTTP/1.1 411"), std::string::npos);
}

TEST(LocalBlobAddresses, UploadsNeverCompletedGoAfterTheirTime) {
  // With zero hours an unfinished upload is overdue at once, so the test need not wait for time to
  // pass.
  FilesServer files({.args = {"--orphaned-upload-hours", "0"}});
  auto& server = files.server();
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto account = account_id_of(*ann);
  auto slot = make_slot(*ann, "forgotten.txt", 4);
  ASSERT_EQ(put_bytes(slot, "1234").status, 204);
  ASSERT_EQ(files.stored_blobs(account), 1u);
  server.stop();
  server.start();  // the sweeper runs at start
  EXPECT_TRUE(eventually([&] { return files.stored_blobs(account) == 0; }));
  auto again = signed_in_browser(server, "ann@example.com");
  // The slot is gone along with its bytes, so it cannot be completed any more.
  EXPECT_EQ(again->post("/api/files/" + slot["file"]["id"].get<std::string>() + "/complete", json::object()).status, 404);
}

TEST(FileQuota, AnUploadFitsUpToTheQuotaAndNotOneByteMore) {
  TestServer server({.args = {"--storage-quota-mb", "1"}});
  auto ann = signed_in_browser(server, "ann@example.com");
  // 1048576 bytes, which is how the server counts the one megabyte given above.
  const std::size_t quota = 1 << 20;
  auto over = ann->post("/api/files/uploads", {{"name", "too big"}, {"size", quota + 1}});
  EXPECT_EQ(over.status, 409);
  EXPECT_EQ(over.json()["code"], "quota_exceeded");
  // The file needs 1048577 bytes, one more than is free, but both figures round to 1.0 MB in the
  // text.
  EXPECT_EQ(over.json()["detail"],
            "There is not enough storage left for “too big”: it needs 1.0 MB and 1.0 MB of your 1.0 MB is free. "
            "Delete files or empty the trash to make room.");
  // No bytes are sent for this slot. Reserving it is enough to use up the quota, so uploads that
  // run at the same time cannot exceed it together.
  make_slot(*ann, "exactly", quota);
  auto one_more = ann->post("/api/files/uploads", {{"name", "one more"}, {"size", 1}});
  EXPECT_EQ(one_more.status, 409);
  EXPECT_EQ(one_more.json()["freeBytes"], 0);
}

}  // namespace
}  // namespace morvantile::testing
