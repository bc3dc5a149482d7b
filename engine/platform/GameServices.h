#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Game services (sign-in, leaderboards) with a local stand-in: signing in succeeds at once
// unless a test refuses it, the user id comes from the settings, and reported scores are kept in
// the preferences (the best score per leaderboard). Main thread only.
class GameServices {
 public:
  // Signs in; done (when given) learns whether it worked. The stand-in answers within the call.
  static void SignIn(std::function<void(bool signedIn)> done = {});
  static void SignOut();
  // Signed in.
  static bool IsInitialized();
  // The signed-in user's id (Settings "gameservices.user_id"); empty while signed out.
  static std::string LocalUserId();

  // Ignored (false) while not signed in; keeps the highest score per leaderboard.
  static bool ReportScore(std::string_view leaderboard, std::int64_t score);
  static std::optional<std::int64_t> BestScore(std::string_view leaderboard);
  // The stand-in's leaderboard view is a log line with the best score.
  static void ShowLeaderboard(std::string_view leaderboard);

  // Tests: whether the next sign-ins succeed (they do by default).
  static void SetSignInAllowed(bool allowed);
  static void Reset();
};

}  // namespace engine
