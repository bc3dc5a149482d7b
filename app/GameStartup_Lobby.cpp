#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "app/GameStartup.h"
#include "core/FirstCharData.h"
#include "core/UserMgr.h"
#include "engine/codec/Json.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UiRoot.h"

namespace qv {

namespace {

constexpr std::string_view kLobbyScene = "LobbyScene";
constexpr std::string_view kFirstCharFile = "lobby/FirstCharData.json";

// An int32 field of the start values; a missing key keeps the default.
bool ReadInt(const engine::OrderedJson& from, const char* key, std::int32_t& into, std::string& error) {
  auto found = from.find(key);
  if (found == from.end()) return true;
  if (!found->is_number_integer() || *found < std::numeric_limits<std::int32_t>::min() ||
      *found > std::numeric_limits<std::int32_t>::max()) {
    error = std::string(key) + " is not a 32-bit integer";
    return false;
  }
  into = found->get<std::int32_t>();
  return true;
}

// The new game's start values, content of the lobby; the component keeps its defaults when the
// file does not read.
void ReadStartValues(FirstCharData& first) {
  const std::filesystem::path file = engine::Settings::DataDir() / kFirstCharFile;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<engine::OrderedJson> json = in ? engine::Json::Parse(text.str(), &error) : std::nullopt;
  if (!in) error = "the file cannot be read";
  FirstCharData read;
  bool ok = json && json->is_object();
  if (json && !json->is_object()) error = "not a JSON object";
  ok = ok && ReadInt(*json, "_Lv", read._Lv, error) && ReadInt(*json, "_Exp", read._Exp, error) &&
       ReadInt(*json, "_Coin", read._Coin, error) && ReadInt(*json, "_Cash", read._Cash, error) &&
       ReadInt(*json, "_InventoryCount", read._InventoryCount, error);
  if (ok && json->contains("_AddItemCode")) {
    const engine::OrderedJson& items = (*json)["_AddItemCode"];
    ok = items.is_array();
    if (!ok) error = "_AddItemCode is not a list";
    for (std::size_t i = 0; ok && i < items.size(); ++i) {
      const engine::OrderedJson& item = items[i];
      AddItemData add;
      ok = item.is_object() && item.value("ItemCode", engine::OrderedJson("")).is_string();
      if (!ok) {
        error = "_AddItemCode[" + std::to_string(i) + "] has no ItemCode text";
        break;
      }
      add.ItemCode = item.value("ItemCode", std::string());
      add.Buff = item.value("Buff", false);
      ok = ReadInt(item, "Count", add.Count, error) &&
           ReadInt(item, "WeaponStatRange", add.WeaponStatRange, error);
      read._AddItemCode.push_back(add);
    }
  }
  if (!ok) {
    engine::Log::Error("Lobby: the new game's start values in " + file.string() + " do not read (" + error +
                       "); a new game starts with none");
    return;
  }
  first._Lv = read._Lv;
  first._Exp = read._Exp;
  first._Coin = read._Coin;
  first._Cash = read._Cash;
  first._InventoryCount = read._InventoryCount;
  first._AddItemCode = std::move(read._AddItemCode);
}

// The lobby as far as its screens exist: the UI root, the record owner (which loads the saved
// record, or keeps a fresh one) and the new game for a player who never started one.
void BuildLobbyScene(engine::Scene&) {
  engine::UiRoot::Create("UI Root");
  engine::GameObject::Create("UserMgr").AddComponent<UserMgr>();
  ReadStartValues(engine::GameObject::Create("FirstCharData").AddComponent<FirstCharData>());
}

}  // namespace

void GameStartup::RegisterLobby() {
  engine::SceneManager::Register(std::string(kLobbyScene), BuildLobbyScene);
}

}  // namespace qv
