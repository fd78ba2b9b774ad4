#include "blobs/sigv4_presigner.hpp"

#include "hashing/sha256.hpp"

#include <ctime>
#include <stdexcept>

namespace morvantile::blobs {

using hashing::hex;
using hashing::hmac_sha256;
using hashing::sha256_hex;

namespace {

std::string utc(std::chrono::system_clock::time_point now, const char* format) {
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char out[32];
  std::strftime(out, sizeof out, format, &tm);
  return out;
}

}  // namespace

std::string sigv4_encode(const std::string& text, bool keep_slash) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~' || (keep_slash && c == '/')) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

SigV4Presigner::SigV4Presigner(std::string endpoint, std::string region, S3Credentials credentials)
    : endpoint_(std::move(endpoint)), region_(std::move(region)), credentials_(std::move(credentials)) {
  while (!endpoint_.empty() && endpoint_.back() == '/') endpoint_.pop_back();
  auto scheme_end = endpoint_.find("://");
  if (scheme_end == std::string::npos) throw std::invalid_argument("the storage endpoint must start with http:// or https://");
  host_ = endpoint_.substr(scheme_end + 3);
  if (host_.empty() || host_.find('/') != std::string::npos)
    throw std::invalid_argument("the storage endpoint is a scheme and host only, such as https://s3.example.net");
  // Default ports are left out of the Host header by every client.
  const bool https = endpoint_.rfind("https://", 0) == 0;
  if ((https && host_.ends_with(":443")) || (!https && host_.ends_with(":80"))) host_.resize(host_.rfind(':'));
}

std::string SigV4Presigner::presign(const PresignRequest& request, std::chrono::system_clock::time_point now) const {
  const std::string amz_date = utc(now, "%Y%m%dT%H%M%SZ");
  const std::string day = amz_date.substr(0, 8);
  const std::string scope = day + "/" + region_ + "/s3/aws4_request";

  std::map<std::string, std::string> headers = request.headers;
  headers["host"] = host_;
  std::string signed_headers, canonical_headers;
  for (const auto& [name, value] : headers) {
    signed_headers += (signed_headers.empty() ? "" : ";") + name;
    canonical_headers += name + ":" + value + "\n";
  }

  std::map<std::string, std::string> query = request.query;
  query["X-Amz-Algorithm"] = "AWS4-HMAC-SHA256";
  query["X-Amz-Credential"] = credentials_.access_key_id + "/" + scope;
  query["X-Amz-Date"] = amz_date;
  query["X-Amz-Expires"] = std::to_string(request.lifetime.count());
  query["X-Amz-SignedHeaders"] = signed_headers;
  if (!credentials_.session_token.empty()) query["X-Amz-Security-Token"] = credentials_.session_token;
  // Sorted by encoded name; the names used here encode to themselves.
  std::string canonical_query;
  for (const auto& [name, value] : query)
    canonical_query += (canonical_query.empty() ? "" : "&") + sigv4_encode(name, false) + "=" + sigv4_encode(value, false);

  const std::string canonical_path = sigv4_encode(request.path, true);
  const std::string canonical_request = request.method + "\n" + canonical_path + "\n" + canonical_query + "\n" +
                                        canonical_headers + "\n" + signed_headers + "\nUNSIGNED-PAYLOAD";
  const std::string string_to_sign = "AWS4-HMAC-SHA256\n" + amz_date + "\n" + scope + "\n" + sha256_hex(canonical_request);
  std::string key = hmac_sha256("AWS4" + credentials_.secret_access_key, day);
  key = hmac_sha256(key, region_);
  key = hmac_sha256(key, "s3");
  key = hmac_sha256(key, "aws4_request");
  const std::string signature = hex(hmac_sha256(key, string_to_sign));
  return endpoint_ + canonical_path + "?" + canonical_query + "&X-Amz-Signature=" + signature;
}

}  // namespace morvantile::blobs
