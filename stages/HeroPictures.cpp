/*
 * Reads the list of hero picture names from a JSON file in the data folder and registers each name
 * as a texture and as a sprite. RegisterFromData joins the two steps and registers only after the
 * whole list has passed Read.
 */
#include "stages/HeroPictures.h"

#include <optional>

#include "engine/codec/Json.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Format.h"

namespace qv {

std::string HeroPictures::PictureName(int n) { return "Hero_Sprite_" + engine::Format::Digits(n, 2); }

bool HeroPictures::Read(const std::filesystem::path& file, std::vector<std::string>& names,
                        std::string& error) {
  std::optional<engine::OrderedJson> json = engine::Json::ParseFile(file, error);
  if (!json) return false;
  // A root that is not an object is turned into end(), so one test covers a wrong root, a missing
  // key and a value that is not an array.
  auto list = json->is_object() ? json->find("_Pictures") : json->end();
  if (list == json->end() || !list->is_array()) {
    error = "no _Pictures list";
    return false;
  }
  // Collected aside, so one bad entry rejects the whole list. An empty array is valid and yields
  // no names.
  std::vector<std::string> read;
  for (const auto& entry : *list) {
    if (!entry.is_string() || entry.get<std::string>().empty()) {
      error = "_Pictures holds an entry that is not a picture name";
      return false;
    }
    read.push_back(entry.get<std::string>());
  }
  names = std::move(read);
  return true;
}

void HeroPictures::Register(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    engine::Resources::RegisterName(engine::AssetKind::Texture, std::string(kTextureFolder) + name);
    engine::Resources::RegisterName(engine::AssetKind::Sprite, name);
  }
}

void HeroPictures::RegisterFromData() {
  const std::filesystem::path file = engine::Settings::DataDir() / kFile;
  std::vector<std::string> names;
  std::string error;
  if (!Read(file, names, error)) {
    engine::Log::Error("HeroPictures: " + file.string() + " does not read (" + error +
                       "); no escort hero has a picture");
    return;
  }
  Register(names);
}

}  // namespace qv
