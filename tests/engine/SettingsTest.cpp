/*
 * Checks where settings come from and which source wins. Folders are taken from the command line,
 * then the environment, then a default; other values come from built-in defaults, settings.ini in
 * the data folder, the environment and Set, with the later ones standing over the earlier.
 * Settings is state shared by the whole process, so tests that change the environment put it back
 * and reset the settings. The log tests check that a bad line or save key gives a clear warning
 * that never shows the key.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/log/LogCapture.h"
#include "engine/storage/Settings.h"
#include "engine/testing/TempSaveDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Settings;

// Restores one environment variable when the test ends.
class EnvVar {
 public:
  // A null value removes the variable. The old value is copied before the change, because the text
  // from getenv may not survive setenv. The name is kept as a pointer, so it must outlive this
  // object; the tests pass literals.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
    // Drops what was read while the variable was in place, so it does not carry over into the next
    // test.
    Settings::Reset();
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Settings, ShippedFileGivesAWellFormedSaveKeyAndServerAddresses) {
  Settings::Init(std::vector<std::string>{"--data-dir", QV_SOURCE_DIR "/data"});
  std::string key = Settings::SaveKey();
  ASSERT_EQ(key.size(), 32u);
  EXPECT_EQ(key.find_first_not_of("0123456789"), std::string::npos);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(Settings::GameServerUrl().rfind("https://", 0), 0u);
  EXPECT_FALSE(Settings::OfferWallUrl().empty());
  EXPECT_NE(Settings::SupportMail().find('@'), std::string::npos);
  EXPECT_TRUE(Settings::IsSecret(Settings::kSaveKey));
  EXPECT_FALSE(Settings::IsSecret(Settings::kGameServerUrl));
}

TEST(Settings, CommandLineBeatsEnvironmentForFolders) {
  EnvVar data("QV_DATA_DIR", "/env/data");
  EnvVar save("QV_SAVE_DIR", "/env/save");
  Settings::Reset();
  EXPECT_EQ(Settings::DataDir(), fs::path("/env/data"));
  EXPECT_EQ(Settings::SaveDir(), fs::path("/env/save"));
  Settings::Init(std::vector<std::string>{"--save-dir=/cli/save", "--headless", "--data-dir", "/cli/data"});
  EXPECT_EQ(Settings::DataDir(), fs::path("/cli/data"));
  EXPECT_EQ(Settings::SaveDir(), fs::path("/cli/save"));
  const char* argv[] = {"qv", "--data-dir=/argv/data"};
  // Each Init replaces the command line before it. This one has no --save-dir, so the save folder
  // falls back to the environment instead of keeping /cli/save.
  Settings::Init(2, argv);
  EXPECT_EQ(Settings::DataDir(), fs::path("/argv/data"));
  EXPECT_EQ(Settings::SaveDir(), fs::path("/env/save"));
}

TEST(Settings, TheServerAddressOfTheEnvironmentStandsOverTheFileAndCodeOverBoth) {
  EnvVar server("QV_SERVER_URL", "http://127.0.0.1:4321");
  Settings::Init(std::vector<std::string>{"--data-dir", QV_SOURCE_DIR "/data"});
  EXPECT_EQ(Settings::GameServerUrl(), "http://127.0.0.1:4321");
  EXPECT_EQ(Settings::OfferWallUrl().rfind("http://qv-offerwall", 0), 0u) << "other keys keep their values";
  Settings::Set(Settings::kGameServerUrl, "https://set.example");
  EXPECT_EQ(Settings::GameServerUrl(), "https://set.example");
}

TEST(Settings, SavesDefaultToTheXdgDataFolder) {
  // Removed so that a value from the shell running the tests cannot hide the default.
  EnvVar save("QV_SAVE_DIR", nullptr);
  EnvVar home("HOME", "/home/player");
  {
    EnvVar xdg("XDG_DATA_HOME", "/xdg/data");
    Settings::Reset();
    EXPECT_EQ(Settings::SaveDir(), fs::path("/xdg/data/qv"));
  }
  // The cast gives both list entries the type const char*, without which the list has no common
  // type. A relative path counts as if the variable were not set.
  for (const char* value : {static_cast<const char*>(nullptr), "relative/path"}) {
    EnvVar xdg("XDG_DATA_HOME", value);
    Settings::Reset();
    EXPECT_EQ(Settings::SaveDir(), fs::path("/home/player/.local/share/qv"));
  }
}

TEST(Settings, AGarbledLineThatMayHoldTheSaveKeyIsLoggedWithoutItsText) {
  engine::TempSaveDir dir;
  const std::string digits = "00000000001111111111222222222233";
  // In the first three forms the digits fall to the left of the first equals sign, where a warning
  // that quotes the unknown key would print them. In the last they are the value of a quoted key.
  const std::string lines[] = {"save.key " + digits + " = x", digits + "=", "save_key:" + digits + "=1",
                               "\"save.key\"=" + digits};
  for (const std::string& line : lines) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // SetDataDir reads it. Opening it again truncates it, which keeps the bad line at number 1.
    std::ofstream(dir.Path() / "settings.ini") << line << "\n";
    engine::LogCapture log;
    Settings::SetDataDir(dir.Path());
    EXPECT_EQ(log.Count("settings.ini:1"), 1) << line;
    for (const auto& text : log.Texts()) EXPECT_EQ(text.find("0000000000"), std::string::npos) << text;
  }
  Settings::Reset();
}

TEST(Settings, FileValuesOverDefaultsWithClearWarningsAndNoSecretInTheLog) {
  engine::TempSaveDir dir;  // a scratch folder used as the data folder here
  // The file starts with a UTF-8 byte order mark, has one CRLF ending and a trailing blank after
  // the server address, and none of these may cause a warning or end up in a value. The # inside
  // the last value does not start a comment.
  std::ofstream(dir.Path() / "settings.ini") << "\xEF\xBB\xBF# comment\r\n"
                                             << "; another\n"
                                             << "server.base_url = https://example.test:8443 \n"
                                             << "save.key=1234\n"
                                             << "no equals sign\n"
                                             << "mystery.key = 5\n"
                                             << "community.chat_url = https://chat.test/#room\n";
  engine::LogCapture log;
  Settings::SetDataDir(dir.Path());
  EXPECT_EQ(Settings::GameServerUrl(), "https://example.test:8443");
  EXPECT_EQ(Settings::GameTitle(), "QV");  // built-in default
  EXPECT_EQ(Settings::CommunityChatUrl(), "https://chat.test/#room");
  // Counted before the save key is read, since the malformed key is reported on reading and not on
  // loading.
  EXPECT_EQ(log.Count("Settings:"), 2);  // the two bad lines, nothing else
  EXPECT_EQ(log.Count("unknown key \"mystery.key\""), 1);
  EXPECT_EQ(log.Count("settings.ini:5"), 1);
  EXPECT_EQ(Settings::SaveKey(), "");
  // The second read gives the empty key again but must not repeat the warning, which is counted
  // once below.
  EXPECT_EQ(Settings::SaveKey(), "");
  EXPECT_EQ(log.Count("\"save.key\" is not 32 decimal digits"), 1);
  EXPECT_FALSE(log.Contains("1234"));

  Settings::Set(Settings::kSaveKey, "00000000001111111111222222222233");
  EXPECT_EQ(Settings::SaveKey(), "00000000001111111111222222222233");
  // Changing the data folder loads afresh and also drops the key given through Set, so the next
  // read reports it as missing.
  Settings::SetDataDir(dir.Path() / "missing");
  EXPECT_TRUE(log.Contains("no settings file"));
  EXPECT_EQ(Settings::SaveKey(), "");
  EXPECT_TRUE(log.Contains("\"save.key\" is missing"));
  for (const auto& line : log.Texts()) EXPECT_EQ(line.find("0000000000111111"), std::string::npos);
}

}  // namespace
