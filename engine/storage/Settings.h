#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's settings: folders chosen on the command line or in the environment, and values
// read from "settings.ini" in the data folder over the built-in defaults.
//
// Folders: --data-dir DIR (or --data-dir=DIR), else QV_DATA_DIR, else "data".
//          --save-dir DIR, else QV_SAVE_DIR, else $XDG_DATA_HOME/qv, else ~/.local/share/qv.
// The environment's QV_SERVER_URL stands over the file's "server.base_url" (make play points
// the game at its local server this way).
// The file holds "key = value" lines; lines starting with "#" or ";" are comments (a value
// keeps any "#" it holds). Secret values (the save key) are never written to the log.
// Main thread only.
class Settings {
 public:
  static constexpr std::string_view kFileName = "settings.ini";

  // Keys of the settings file.
  static constexpr std::string_view kGameServerUrl = "server.base_url";
  static constexpr std::string_view kOfferWallUrl = "offerwall.base_url";
  static constexpr std::string_view kSaveKey = "save.key";
  static constexpr std::string_view kSupportMail = "support.mail";
  static constexpr std::string_view kGameTitle = "game.title";
  static constexpr std::string_view kAppVersion = "app.version";
  static constexpr std::string_view kCommunityChatUrl = "community.chat_url";
  static constexpr std::string_view kPrivacyPolicyUrl = "privacy.base_url";
  static constexpr std::string_view kGameServicesUserId = "gameservices.user_id";
  static constexpr std::string_view kStorePackageId = "store.package_id";

  // Reads the command line (argv[0] is skipped), the environment and the settings file.
  // Without a call, the first read initialises from the environment alone.
  static void Init(int argc, const char* const* argv);
  static void Init(const std::vector<std::string>& args);
  // Back to the state of a fresh process (nothing read yet).
  static void Reset();

  static std::filesystem::path DataDir();
  static std::filesystem::path SaveDir();
  // The save folder without a --save-dir: QV_SAVE_DIR, else the XDG rule.
  static std::filesystem::path DefaultSaveDir();
  // Switching the data folder reads its settings file again; values set in code are dropped.
  static void SetDataDir(const std::filesystem::path& dir);
  static void SetSaveDir(const std::filesystem::path& dir);

  // The value of a key: set in code, else from the file, else the built-in default, else "".
  static std::string Get(std::string_view key);
  static void Set(std::string_view key, std::string_view value);
  static bool IsSecret(std::string_view key);

  static std::string GameServerUrl();
  static std::string OfferWallUrl();
  // 32 decimal digits; empty (with one error line) when the file gives none or a malformed one.
  static std::string SaveKey();
  static std::string SupportMail();
  static std::string GameTitle();
  static std::string AppVersion();
  static std::string CommunityChatUrl();
  static std::string PrivacyPolicyUrl();
  // The game's own store page id (market://details?id=...).
  static std::string StorePackageId();
  static std::string GameServicesUserId();
};

}  // namespace engine
