#pragma once

#include <filesystem>
#include <string_view>

namespace qv {

// The game's one start-up, run by qv and by the end-to-end tests (tests/game/), so a test plays
// exactly the composition a player gets:
//   1. LoadContent: the tables and the localised texts of the data folder;
//   2. Register: every template and scene of the game;
//   3. MakePersistentObjects: the objects that live for the whole run (table registry,
//      screen set-up);
//   4. the first scene.
//
// Adding to the game: each subsystem folder has one Register<Folder>() below, defined in
// app/GameStartup_<Folder>.cpp. Put your RegisterTemplates()/RegisterScene() calls there (add
// the function and its file for a folder that has none yet, and call it from Register()).
// A screen, template or manager registered only in a test is not part of the game.
class GameStartup {
 public:
  static constexpr std::string_view kFirstScene = "TitleScene";

  // False, with the reasons logged, when a table did not load: a game with half its tables
  // would fail later in stranger ways.
  static bool LoadContent(const std::filesystem::path& dataDir);
  // Needs a current engine: scenes and templates are registered with it.
  static void Register();
  static void MakePersistentObjects();
  // All of the above, then the first scene loads at the end of the first frame; false when
  // the content did not load (nothing else is done then).
  static bool Start(const std::filesystem::path& dataDir);

  // One per subsystem folder, in layer order.
  static void RegisterCore();
  static void RegisterBattle();
  static void RegisterCombat();
  static void RegisterStages();
  static void RegisterLobby();
  static void RegisterItems();
  static void RegisterShops();
  static void RegisterMeta();
  // The developer tools, in a build with QV_DEV_TOOLS only.
  static void RegisterDev();
};

}  // namespace qv
