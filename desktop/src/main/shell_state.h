// The shell's three state objects. Each is a value behind its own lock, held
// only for a short read or update; no code path holds two.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace morvantile {

// A desktop sign-in waiting for its link.
struct Pending {
  std::string verifier;
  std::string state;
  std::chrono::steady_clock::time_point started;
};

struct SignIn {
  std::mutex lock;
  std::optional<Pending> pending;
};

// A downloaded, verified update waiting to be installed.
struct DownloadedUpdate {
  std::string version;
  std::string notes;
  std::string published;
  std::string url;
  std::string signature;
  std::vector<std::uint8_t> package;
};

struct Ready {
  std::mutex lock;
  std::optional<DownloadedUpdate> update;
};

struct Zoom {
  std::mutex lock;
  double factor = 1.0;
};

struct ShellState {
  SignIn sign_in;
  Ready ready;
  Zoom zoom;
};

}  // namespace morvantile
