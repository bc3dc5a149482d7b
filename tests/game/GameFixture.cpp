/*
 * Starts the real game inside a test engine and plays it through a front end, one frame at a time.
 * StartGame has to run first, because it builds the front end the input helpers use. Those helpers
 * retry an action between frames until it succeeds or a limit passes, and they return false so
 * that the caller can stop. The longer journeys, such as reaching the lobby as a new player, are
 * chains of these steps. The local server is held apart from the engine, which lets a restart
 * replace the engine and keep the server.
 */
#include "tests/game/GameFixture.h"

#include <cstdlib>

#include <unistd.h>
#include "app/GameStartup.h"
#include "app/InputScript.h"

#include "core/TitleMgr.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "tables/TableStore.h"

namespace gametest {

namespace {

// Matched as the tail of a log line, so the leading space and the full stop count; what stands
// before it is the key.
constexpr std::string_view kNoRow = " is not a member of the rowIds enumeration.";

// Looks for an exact match in every registered table, not just the one that logged the line. A
// table without a schema is passed over.
bool IsKey(std::string_view key) {
  for (qv::TableComponentBase* table : qv::TableStore::Tables()) {
    if (const qv::TableSchema* schema = table->Schema()) {
      for (std::string_view known : schema->keys)
        if (known == key) return true;
    }
  }
  return false;
}

// Whether the key's number, less one, names a row: the key ends a numbered family.
bool EndsFamily(std::string_view key) {
  // Walks back over the trailing digits: "Weapon_000024" splits into "Weapon_" and "000024".
  std::size_t digits = key.size();
  while (digits > 0 && key[digits - 1] >= '0' && key[digits - 1] <= '9') --digits;
  const std::string_view number = key.substr(digits);
  // At most nine digits keeps the value within a 32-bit int, so std::stoi cannot throw. A key
  // without a number belongs to no family.
  if (number.empty() || number.size() > 9) return false;
  const int n = std::stoi(std::string(number));
  // Numbers 0 and 1 have no earlier row to find, so a missing first row stays an error.
  if (n < 2) return false;
  // For "000024" this gives "23", padded below with four zeros to "000023"; "10" has no leading
  // zero and simply gives "9".
  std::string previous = std::to_string(n - 1);
  // A fixed width ("0005") keeps its leading zeros.
  if (number.size() > 1 && number[0] == '0') previous.insert(0, number.size() - previous.size(), '0');
  return IsKey(std::string(key.substr(0, digits)) + previous);
}

}  // namespace

std::vector<std::string> GameTest::ErrorLines() {
  std::vector<std::string> lines;
  for (const std::string& line : Logs().Texts(engine::LogLevel::Error)) {
    // The line must be longer than the suffix, which leaves at least one character for the key.
    const bool noRow = line.size() > kNoRow.size() && line.ends_with(kNoRow);
    if (noRow && EndsFamily(std::string_view(line).substr(0, line.size() - kNoRow.size()))) continue;
    lines.push_back(line);
  }
  return lines;
}

std::filesystem::path GameTest::DataDir() {
  const char* dir = std::getenv("QV_DATA_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path(QV_SOURCE_DIR) / "data";
}

std::filesystem::path GameTest::ScriptDir() {
  return std::filesystem::path(QV_SOURCE_DIR) / "tests" / "scripts";
}

void GameTest::SetLanguage(engine::SystemLanguage language) { engine::Device::SetLanguage(language); }

// Created on first use and then kept, so a test that fills the server before StartGame gets the
// same one the game will talk to.
qv::server::LocalGameServer& GameTest::Server() {
  if (!server_) server_ = std::make_unique<qv::server::LocalGameServer>();
  return *server_;
}

void GameTest::StartGame() {
  // The data folder and server address are stored before the start-up runs. RestartGame comes
  // through here too, so a test that wants another address must set it again afterwards.
  engine::Settings::SetDataDir(DataDir());
  engine::Settings::Set(engine::Settings::kGameServerUrl, Server().BaseUrl());
  front_ = std::make_unique<qv::FrontEnd>(GetEngine(), false);
  // A failed assertion leaves StartGame alone, without running the two frames; the calling test
  // carries on.
  ASSERT_TRUE(qv::GameStartup::Start(DataDir()));
  RunFrames(2);
}

bool GameTest::Press(const std::string& which, double limitSeconds) {
  const int frames = static_cast<int>(limitSeconds / engine::TestEngine::kFrameSeconds);
  // The first try comes before any frame has run, so a button already on screen is pressed at
  // once.
  for (int i = 0; i <= frames; ++i) {
    if (front_->PressButton(which)) {
      RunFrames(1);
      return true;
    }
    RunFrames(1);
  }
  // The failure is recorded without ending the test, and it prints the screen; callers wrap the
  // call in ASSERT_TRUE to stop there.
  ADD_FAILURE() << "no pressable button \"" << which << "\" within " << limitSeconds << " s; the screen:\n"
                << Screen();
  return false;
}

bool GameTest::Write(const std::string& field, const std::string& text) {
  const int frames = static_cast<int>(qv::FrontEnd::kPressWaitSeconds / engine::TestEngine::kFrameSeconds);
  for (int i = 0; i <= frames; ++i) {
    if (front_->WriteText(field, text)) {
      RunFrames(1);
      return true;
    }
    RunFrames(1);
  }
  ADD_FAILURE() << "no text entry \"" << field << "\"; the screen:\n" << Screen();
  return false;
}

bool GameTest::ReachLobby() {
  // The scene name alone is not enough: the tests read the player's record through the singleton,
  // so it must exist as well.
  const auto inLobby = [] {
    return engine::SceneManager::GetActiveScene().Name() == "LobbyScene" && qv::UserMgr::Singleton;
  };
  // A first start on the device asks for consent before the lobby loads.
  const std::string agree = engine::Localization::Get("GDPR_Ok_01");
  // Ends on whichever comes first. When StartAsGuest has already agreed, the consent button does
  // not show and the wait runs on to the lobby.
  if (!WaitUntil([&] { return inLobby() || Pressable(agree); })) return false;
  if (!inLobby() && !Press(agree)) return false;
  if (!WaitUntil(inLobby)) return false;
  RunFrames(2);
  return true;
}

bool GameTest::StartAsGuest() {
  if (!Press(engine::Localization::Get("Title_Guest_01"))) return false;
  // A first start on the device asks for consent before the lobby loads.
  const std::string agree = engine::Localization::Get("GDPR_Ok_01");
  if (!WaitUntil([&] {
        return Pressable(agree) || engine::SceneManager::GetActiveScene().Name() != qv::TitleMgr::kSceneName;
      }))
    return false;
  // With no consent button the title has already been left, which counts as success without a
  // press.
  return !Pressable(agree) || Press(agree);
}

bool GameTest::ReachLobbyAsNewPlayer(const std::string& nick) {
  Wait(9);
  if (!StartAsGuest()) return false;
  const bool lobby = ReachLobby();
  EXPECT_TRUE(lobby) << Screen();
  if (!lobby) return false;
  return NameNewPlayer(nick);
}

bool GameTest::NameNewPlayer(const std::string& nick) {
  if (!Write("NickInput", nick)) return false;
  if (!Press(engine::Localization::Get("SetNick_Done_01"))) return false;
  if (!Press(engine::Localization::Get("SetNick_Ok_01"))) return false;
  // The dialog must be gone from the scene before the hint's button is looked for.
  const bool gone = WaitUntil([] { return engine::GameObject::Find("SetNickUI(Clone)") == nullptr; });
  EXPECT_TRUE(gone) << Screen();
  return gone && Press(engine::Localization::Get("Tutorial_Ok_01"));
}

void GameTest::RestartGame() {
  // The device keeps its preference file; everything else starts afresh.
  engine::Prefs::Save();
  const std::filesystem::path file = engine::Prefs::FilePath();
  engine::Prefs::Close();
  // The copy lies outside the save folder, which the engine's teardown and set-up replace. The
  // process id in its name keeps test processes running side by side from overwriting each other's
  // copy.
  const std::filesystem::path kept =
      std::filesystem::temp_directory_path() /
      ("qv-restart-" + std::to_string(::getpid()) + "-" + engine::Prefs::kFileName.data());
  std::filesystem::copy_file(file, kept, std::filesystem::copy_options::overwrite_existing);
  // The front end goes before the engine it was built on.
  front_.reset();
  // Calls the engine fixture's TearDown and not this class's own, which would also destroy the
  // server and what it holds.
  EngineTest::TearDown();
  EngineTest::SetUp();
  // Closes the preferences of the new set-up before their file is replaced; they are opened again
  // below, on the restored copy.
  engine::Prefs::Close();
  std::filesystem::copy_file(kept, Harness().SaveDir() / engine::Prefs::kFileName,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(kept);
  engine::Prefs::Open(Harness().SaveDir() / engine::Prefs::kFileName);
  StartGame();
}

void GameTest::TapKey(engine::KeyCode key) {
  front_->TapKey(key);
  RunFrames(1);
}

bool GameTest::PlayScript(const std::string& name) {
  std::string error;
  std::optional<qv::InputScript> script = qv::InputScript::Load(ScriptDir() / name, error);
  if (!script) {
    ADD_FAILURE() << error;
    return false;
  }
  // The loop below has no time limit of its own: it ends when the front end reports the script
  // done or failed.
  front_->SetScript(*script);
  while (!front_->ScriptDone() && !front_->ScriptFailed()) RunFrames(1);
  return !front_->ScriptFailed();
}

std::string GameTest::Screen() { return front_->Screen(); }

bool GameTest::OnScreen(const std::string& text) { return Screen().find(text) != std::string::npos; }

bool GameTest::Drag(const std::string& from, const std::string& to) {
  const int frames = static_cast<int>(qv::FrontEnd::kPressWaitSeconds / engine::TestEngine::kFrameSeconds);
  // Tries to start the drag before each frame and stops as soon as it begins; the check below
  // tells that apart from running out of frames.
  for (int i = 0; i <= frames && !front_->BeginDrag(from, to); ++i) RunFrames(1);
  if (!front_->Dragging()) {
    ADD_FAILURE() << "nothing to drag from \"" << from << "\" onto \"" << to << "\"; the screen:\n"
                  << Screen();
    return false;
  }
  while (front_->Dragging()) RunFrames(1);
  RunFrames(1);
  return true;
}

// Refreshes the text screen first, so the answer fits the current state and not an earlier
// reading. It never waits; wrap it in WaitUntil for that.
bool GameTest::Pressable(const std::string& which) {
  front_->GetTextScreen().Refresh();
  return front_->GetTextScreen().FindByCaption(which) != nullptr;
}

// Releases in reverse order of dependence: the front end, then the engine it uses, then the server
// whose address the game was given.
void GameTest::TearDown() {
  front_.reset();
  EngineTest::TearDown();
  server_.reset();
}

}  // namespace gametest
