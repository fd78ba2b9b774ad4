#include "link_scheme.h"

#include <glib.h>

namespace morvantile::platform {

LinkScheme::LinkScheme(std::string_view scheme) : scheme_(scheme) {}

void LinkScheme::on_new_link(Subscriber subscriber) {
  std::lock_guard guard(lock_);
  subscribers_.push_back(std::move(subscriber));
}

bool LinkScheme::deliver_from_arguments(const std::vector<std::string>& argv) {
  if (argv.size() != 2) return false;
  const std::string& url = argv[1];
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (!uri) return false;
  bool ours = g_ascii_strcasecmp(g_uri_get_scheme(uri), scheme_.c_str()) == 0;
  g_uri_unref(uri);
  if (!ours) return false;

  std::vector<Subscriber> subscribers;
  {
    std::lock_guard guard(lock_);
    current_ = url;
    subscribers = subscribers_;
  }
  for (const auto& subscriber : subscribers) subscriber(url);
  return true;
}

std::optional<std::string> LinkScheme::current_link() const {
  std::lock_guard guard(lock_);
  return current_;
}

}  // namespace morvantile::platform
