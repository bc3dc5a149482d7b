/*
 * Plays the part of an online game service within the process: one shared State holds whether the
 * user is signed in and whether signing in is allowed, and scores live in Prefs under a key per
 * leaderboard. Reporting a score needs a sign-in first, while reading a best score does not. Reset
 * puts back the State but leaves the stored scores alone.
 */
#include "engine/platform/GameServices.h"

#include <charconv>

#include "engine/log/Log.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"

namespace engine {
namespace {

struct State {
  bool signedIn = false;
  bool allowed = true;
};

State& S() {
  static State state;
  return state;
}

[[maybe_unused]] const bool kRegistered = StaticReset::Register([] { GameServices::Reset(); });

// 64-bit scores do not fit an int entry, so they are kept as decimal text.
std::string PrefKey(std::string_view leaderboard) {
  return "GameServices.Leaderboard." + std::string(leaderboard);
}

}  // namespace

// Signing in again while signed in reports true without a log line, even if sign-in has since been
// disallowed.
void GameServices::SignIn(std::function<void(bool)> done) {
  State& s = S();
  if (!s.signedIn && s.allowed) {
    s.signedIn = true;
    Log::Info("GameServices: signed in as " + Settings::GameServicesUserId());
  } else if (!s.signedIn) {
    Log::Info("GameServices: sign-in refused");
  }
  if (done) done(s.signedIn);
}

void GameServices::SignOut() { S().signedIn = false; }
bool GameServices::IsInitialized() { return S().signedIn; }

std::string GameServices::LocalUserId() {
  return S().signedIn ? Settings::GameServicesUserId() : std::string();
}

bool GameServices::ReportScore(std::string_view leaderboard, std::int64_t score) {
  if (!S().signedIn) return false;
  auto best = BestScore(leaderboard);
  // With 500 stored, a report of 300 writes nothing yet returns true. Unreadable text counts as no
  // score and is replaced.
  if (!best || score > *best) Prefs::SetString(PrefKey(leaderboard), std::to_string(score));
  return true;
}

std::optional<std::int64_t> GameServices::BestScore(std::string_view leaderboard) {
  std::string text = Prefs::GetString(PrefKey(leaderboard));
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number in range: "120" gives 120, while "120x" stops early and
  // gives nothing.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void GameServices::ShowLeaderboard(std::string_view leaderboard) {
  auto best = BestScore(leaderboard);
  Log::Info("GameServices: leaderboard " + std::string(leaderboard) + " best " +
            (best ? std::to_string(*best) : std::string("none")));
}

void GameServices::SetSignInAllowed(bool allowed) { S().allowed = allowed; }
void GameServices::Reset() { S() = State{}; }

}  // namespace engine
