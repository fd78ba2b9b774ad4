// The Signature V4 presigner against AWS's published example, the content
// types judged from bytes, and the download file names.
#include "blobs/content_sniffing.hpp"
#include "blobs/sigv4_presigner.hpp"
#include "http/byte_range.hpp"
#include "http/content_disposition.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace morvantile {
namespace {

std::chrono::system_clock::time_point may_24_2013() {
  return std::chrono::system_clock::from_time_t(1369353600);  // 2013-05-24T00:00:00Z
}

TEST(SigV4Presigner, MatchesThePublishedPresignedGetExample) {
  blobs::SigV4Presigner presigner("https://examplebucket.s3.amazonaws.com", "us-east-1",
                                  {"AKIAIOSFODNN7EXAMPLE", "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY", ""});
  auto url = presigner.presign({"GET", "/test.txt", {}, {}, std::chrono::seconds(86400)}, may_24_2013());
  EXPECT_EQ(url,
            "https://examplebucket.s3.amazonaws.com/test.txt?X-Amz-Algorithm=AWS4-HMAC-SHA256"
            "&X-Amz-Credential=AKIAIOSFODNN7EXAMPLE%2F20130524%2Fus-east-1%2Fs3%2Faws4_request"
            "&X-Amz-Date=20130524T000000Z&X-Amz-Expires=86400&X-Amz-SignedHeaders=host"
            "&X-Amz-Signature=aeeed9bbccd4d02ee5c0109b86d86835f995330da4c265957d157751f604d404");
}

TEST(SigV4Presigner, SignsTheHeadersAndParametersItIsGiven) {
  blobs::SigV4Presigner presigner("http://127.0.0.1:80/", "eu-west-1", {"KEY", "SECRET", "TOKEN"});
  auto url = presigner.presign({"PUT", "/bucket/a b/c", {{"response-content-type", "text/plain"}},
                                {{"content-length", "5"}}, std::chrono::seconds(60)},
                               may_24_2013());
  EXPECT_EQ(url.rfind("http://127.0.0.1:80/bucket/a%20b/c?", 0), 0u) << url;
  EXPECT_NE(url.find("X-Amz-SignedHeaders=content-length%3Bhost"), std::string::npos) << url;
  EXPECT_NE(url.find("X-Amz-Security-Token=TOKEN"), std::string::npos);
  EXPECT_NE(url.find("response-content-type=text%2Fplain"), std::string::npos);
  // Any change to what is signed changes the signature.
  auto other = presigner.presign({"PUT", "/bucket/a b/c", {{"response-content-type", "text/plain"}},
                                  {{"content-length", "6"}}, std::chrono::seconds(60)},
                                 may_24_2013());
  EXPECT_NE(url.substr(url.find("X-Amz-Signature=")), other.substr(other.find("X-Amz-Signature=")));
  EXPECT_THROW(blobs::SigV4Presigner("s3.example.net", "r", {}), std::invalid_argument);
  EXPECT_THROW(blobs::SigV4Presigner("https://s3.example.net/bucket", "r", {}), std::invalid_argument);
}

TEST(ContentSniffing, JudgesByTheBytesNotTheName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"%PDF-1.7\n", "application/pdf"},
      {"\x89PNG\r\n\x1a\n....", "image/png"},
      {"\xff\xd8\xff\xe0", "image/jpeg"},
      {"GIF89a", "image/gif"},
      {std::string("RIFF\0\0\0\0WEBPVP8 ", 16), "image/webp"},
      {std::string("RIFF\0\0\0\0WAVEfmt ", 16), "audio/wav"},
      {"ID3\x04", "audio/mpeg"},
      {std::string("\0\0\0\x18" "ftypmp42", 12), "video/mp4"},
      {std::string("\0\0\0\x18" "ftypqt  ", 12), "video/quicktime"},
      {"\x1a\x45\xdf\xa3", "video/webm"},
      {"plain words, é and ü\n", "text/plain; charset=utf-8"},
      {"  <svg onload=alert(1)>", "application/octet-stream"},
      {"<!doctype html>", "application/octet-stream"},
      {std::string("bin\0ary", 7), "application/octet-stream"},
      {"\xc3", "text/plain; charset=utf-8"},  // a character cut at the end of the head
      {"\xc3(", "application/octet-stream"},
      {"", "application/octet-stream"},
  };
  for (const auto& [head, type] : cases) EXPECT_EQ(blobs::sniff_content_type(head), type) << head;
}

TEST(ContentDisposition, KeepsEveryNameSafeInTheHeader) {
  const std::vector<std::tuple<bool, std::string, std::string>> cases = {
      {true, "report.pdf", "attachment; filename=\"report.pdf\"; filename*=UTF-8''report.pdf"},
      {false, "a\"b\\c;d/e.txt", "inline; filename=\"a_b_c_d_e.txt\"; filename*=UTF-8''a%22b%5Cc%3Bd%2Fe.txt"},
      {true, "Übung\r\n.md", "attachment; filename=\"__bung__.md\"; filename*=UTF-8''%C3%9Cbung%0D%0A.md"},
      {true, "", "attachment; filename=\"file\"; filename*=UTF-8''file"},
  };
  for (const auto& [attachment, name, expected] : cases) EXPECT_EQ(http::content_disposition(attachment, name), expected);
}

TEST(ByteRange, ReadsOneRangeAgainstTheSize) {
  struct Case {
    const char* header;
    std::optional<std::tuple<std::uint64_t, std::uint64_t, bool>> range;
  };
  const std::vector<Case> cases = {
      {"bytes=0-99", std::tuple{0, 99, true}},
      {"bytes=900-", std::tuple{900, 999, true}},
      {"bytes=990-2000", std::tuple{990, 999, true}},
      {"bytes=-10", std::tuple{990, 999, true}},
      {"bytes=-5000", std::tuple{0, 999, true}},
      {"bytes=999-999", std::tuple{999, 999, true}},
      {"bytes=1000-", std::tuple{0, 0, false}},
      {"bytes=-0", std::tuple{0, 0, false}},
      {"bytes=5-4", std::nullopt},
      {"bytes=0-1,5-6", std::nullopt},
      {"items=0-1", std::nullopt},
      {"bytes=a-b", std::nullopt},
  };
  for (const auto& c : cases) {
    auto range = http::parse_byte_range(c.header, 1000);
    ASSERT_EQ(range.has_value(), c.range.has_value()) << c.header;
    if (range) EXPECT_EQ(std::tuple(range->first, range->last, range->satisfiable), *c.range) << c.header;
  }
}

}  // namespace
}  // namespace morvantile
