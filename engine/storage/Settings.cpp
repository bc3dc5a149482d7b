/*
 * Resolves folders, environment and settings file into one process-wide state and serves lookups
 * from it. Init clears that state, takes the folders from the arguments and resolves the rest; a
 * first read without Init does the same with no arguments. A lookup tries values set in code, then
 * the environment, the file and the built-in defaults. Changing the data folder drops values set
 * in code, so it has to come before any that should last.
 */
#include "engine/storage/Settings.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include <pwd.h>
#include <unistd.h>

#include "engine/log/Log.h"
#include "engine/scene/StaticReset.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Defaults of everything but secrets; the save key's default ships in data/settings.ini.
const std::map<std::string, std::string, std::less<>>& Defaults() {
  // The transparent comparator std::less<> lets find take a string_view directly. The keys double
  // as the list of names the file may set, so a new setting needs an entry here or a case in
  // IsKnownKey, as the save key has.
  static const std::map<std::string, std::string, std::less<>> defaults = {
      {std::string(Settings::kGameServerUrl), "https://qv-game-server.invalid"},
      {std::string(Settings::kOfferWallUrl), "http://qv-offerwall.invalid"},
      {std::string(Settings::kSupportMail), "support@qv-game.invalid"},
      {std::string(Settings::kGameTitle), "QV"},
      {std::string(Settings::kAppVersion), "1.0.0"},
      {std::string(Settings::kCommunityChatUrl), "https://qv-community.invalid/chat"},
      {std::string(Settings::kPrivacyPolicyUrl), "https://qv-game-server.invalid/privacy/"},
      {std::string(Settings::kGameServicesUserId), "local-player"},
      {std::string(Settings::kStorePackageId), "com.qv.game"},
  };
  return defaults;
}

bool IsKnownKey(std::string_view key) {
  return key == Settings::kSaveKey || Defaults().find(key) != Defaults().end();
}

// Reset restores everything by assigning a fresh State. The two optionals hold only what the
// command line gave; dataDir and saveDir hold the resolved result.
struct State {
  bool initialised = false;
  std::optional<fs::path> dataDirArg;
  std::optional<fs::path> saveDirArg;
  fs::path dataDir;
  fs::path saveDir;
  std::map<std::string, std::string, std::less<>> fileValues;
  std::map<std::string, std::string, std::less<>> envValues;
  std::map<std::string, std::string, std::less<>> setValues;
  bool saveKeyReported = false;
};

State& S() {
  static State state;
  return state;
}

// The initialiser runs for its side effect; nothing reads the flag itself, hence maybe_unused.
[[maybe_unused]] const bool kRegistered = StaticReset::Register([] { Settings::Reset(); });

// Inner blanks stay: " a b " gives begin 1 and end 3, so three characters, "a b". Stripping the
// carriage return lets files with CRLF line ends read the same.
std::string Trim(std::string_view text) {
  std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  std::size_t end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

// Merges unset and empty, so callers treat a variable set to nothing as absent.
std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

fs::path HomeDir() {
  std::string home = EnvOrEmpty("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return fs::current_path();
}

fs::path XdgSaveDir() {
  // The XDG rules ignore a relative XDG_DATA_HOME.
  fs::path xdg = EnvOrEmpty("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.is_absolute()) return xdg / "qv";
  return HomeDir() / ".local" / "share" / "qv";
}

// A plain setting name (letters, dots, underscores, dashes; no digit, as no setting has one).
bool LooksLikeKeyName(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  for (char c : key) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

void ReadFile() {
  State& s = S();
  // The old file layer goes first, so no value of a former folder survives when the new one has no
  // file.
  s.fileValues.clear();
  fs::path path = s.dataDir / Settings::kFileName;
  std::ifstream in(path);
  if (!in) {
    Log::Warning("Settings: no settings file at " + path.string() + "; using the built-in defaults");
    return;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Trim does not strip these three bytes; left in place they would make the first line's key
    // unknown or hide its comment sign.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a UTF-8 byte-order mark
    std::string text = Trim(line);
    if (text.empty() || text[0] == '#' || text[0] == ';') continue;
    // Only the first "=" splits, so "game.title = a=b" gives the value "a=b".
    std::size_t eq = text.find('=');
    std::string where = path.string() + ":" + std::to_string(number);
    if (eq == std::string::npos) {
      Log::Warning("Settings: line without \"=\" ignored at " + where);
      continue;
    }
    std::string key = Trim(std::string_view(text).substr(0, eq));
    std::string value = Trim(std::string_view(text).substr(eq + 1));
    if (!IsKnownKey(key)) {
      if (LooksLikeKeyName(key)) {
        Log::Warning("Settings: unknown key \"" + key + "\" ignored at " + where);
      } else {
        // A garbled line may hold the save key's digits: its text stays out of the log.
        Log::Warning("Settings: a line that does not read is ignored at " + where);
      }
      continue;
    }
    // A repeated key keeps its last value. An empty value is stored as well and hides the built-in
    // default.
    s.fileValues[key] = value;
  }
}

void Resolve() {
  State& s = S();
  if (s.dataDirArg) {
    s.dataDir = *s.dataDirArg;
  } else if (std::string env = EnvOrEmpty("QV_DATA_DIR"); !env.empty()) {
    s.dataDir = env;
  } else {
    s.dataDir = "data";
  }
  // DefaultSaveDir reads only the environment; a call to SaveDir here would re-enter Resolve
  // through EnsureInit.
  s.saveDir = s.saveDirArg ? *s.saveDirArg : Settings::DefaultSaveDir();
  s.envValues.clear();
  if (std::string env = EnvOrEmpty("QV_SERVER_URL"); !env.empty())
    s.envValues[std::string(Settings::kGameServerUrl)] = env;
  ReadFile();
  s.initialised = true;
}

void EnsureInit() {
  if (!S().initialised) Resolve();
}

bool IsSaveKeyShape(std::string_view key) {
  if (key.size() != 32) return false;
  for (char c : key)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

void Settings::Init(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  Init(args);
}

void Settings::Init(const std::vector<std::string>& args) {
  Reset();
  State& s = S();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The targets are pointers into the state, so writing through the copied pair fills the real
    // optional. When a flag repeats, the last one wins.
    for (auto [flag, target] : {std::pair{std::string_view("--data-dir"), &s.dataDirArg},
                                std::pair{std::string_view("--save-dir"), &s.saveDirArg}}) {
      // The separate form also consumes the next argument; as the final argument the flag has no
      // value and is ignored. The joined form needs a character after "=": "--data-dir=" is 11
      // long, not more than 10 + 1, so it is ignored too.
      if (arg == flag && i + 1 < args.size()) {
        *target = fs::path(args[++i]);
      } else if (arg.size() > flag.size() + 1 && arg.compare(0, flag.size(), flag) == 0 &&
                 arg[flag.size()] == '=') {
        *target = fs::path(arg.substr(flag.size() + 1));
      }
    }
  }
  Resolve();
}

void Settings::Reset() { S() = State{}; }

fs::path Settings::DataDir() {
  EnsureInit();
  return S().dataDir;
}

fs::path Settings::DefaultSaveDir() {
  if (std::string env = EnvOrEmpty("QV_SAVE_DIR"); !env.empty()) return env;
  return XdgSaveDir();
}

fs::path Settings::SaveDir() {
  EnsureInit();
  return S().saveDir;
}

void Settings::SetDataDir(const fs::path& dir) {
  // Without this, a later first read would run Resolve and overwrite the new folder. The save
  // folder and the environment values stay as they were.
  EnsureInit();
  S().dataDir = dir;
  S().setValues.clear();
  S().saveKeyReported = false;
  ReadFile();
}

void Settings::SetSaveDir(const fs::path& dir) {
  EnsureInit();
  S().saveDir = dir;
}

// Presence decides, not content: a key set to an empty string in a higher layer comes back empty.
// An unknown key also gives an empty string.
std::string Settings::Get(std::string_view key) {
  EnsureInit();
  const State& s = S();
  if (auto it = s.setValues.find(key); it != s.setValues.end()) return it->second;
  if (auto it = s.envValues.find(key); it != s.envValues.end()) return it->second;
  if (auto it = s.fileValues.find(key); it != s.fileValues.end()) return it->second;
  if (auto it = Defaults().find(key); it != Defaults().end()) return it->second;
  return {};
}

void Settings::Set(std::string_view key, std::string_view value) {
  EnsureInit();
  S().setValues[std::string(key)] = std::string(value);
  if (key == kSaveKey) S().saveKeyReported = false;
}

bool Settings::IsSecret(std::string_view key) { return key == kSaveKey; }

std::string Settings::GameServerUrl() { return Get(kGameServerUrl); }
std::string Settings::OfferWallUrl() { return Get(kOfferWallUrl); }
std::string Settings::SupportMail() { return Get(kSupportMail); }
std::string Settings::GameTitle() { return Get(kGameTitle); }
std::string Settings::AppVersion() { return Get(kAppVersion); }
std::string Settings::CommunityChatUrl() { return Get(kCommunityChatUrl); }
std::string Settings::PrivacyPolicyUrl() { return Get(kPrivacyPolicyUrl); }
std::string Settings::StorePackageId() { return Get(kStorePackageId); }
std::string Settings::GameServicesUserId() { return Get(kGameServicesUserId); }

std::string Settings::SaveKey() {
  std::string key = Get(kSaveKey);
  if (IsSaveKeyShape(key)) return key;
  // One error is logged until Set changes the key, the data folder is switched or the state is
  // reset.
  if (!S().saveKeyReported) {
    S().saveKeyReported = true;
    // The value itself stays out of the log, even when malformed.
    Log::Error(key.empty() ? "Settings: \"save.key\" is missing from " + std::string(kFileName)
                           : "Settings: \"save.key\" is not 32 decimal digits");
  }
  return {};
}

}  // namespace engine
