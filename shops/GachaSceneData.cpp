/*
 * Loads the gacha scene's animation timing and package list from a JSON file, checking the form of
 * every field it uses. Read fills a separate object and moves it into place at the end, so a
 * failure at any point leaves the old content whole. FromData wraps it for the scene, turning a
 * failure into a log entry and default content.
 */
#include "shops/GachaSceneData.h"

#include <optional>

#include "engine/codec/Json.h"
#include "engine/log/Log.h"
#include "engine/storage/Settings.h"

namespace qv {

namespace {

// Reads a required text. A missing key or a value of another type gives false and leaves out as it
// was.
bool Text(const engine::OrderedJson& entry, const char* key, std::string& out) {
  const auto found = entry.find(key);
  if (found == entry.end() || !found->is_string()) return false;
  out = found->get<std::string>();
  return true;
}

}  // namespace

bool GachaSceneData::Read(const std::filesystem::path& file, std::string& error) {
  std::optional<engine::OrderedJson> json = engine::Json::ParseFile(file, error);
  if (!json) return false;
  if (!json->is_object()) {
    error = "not an object";
    return false;
  }
  GachaSceneData read;
  const auto length = json->find("_StartSeconds");
  if (length == json->end() || !length->is_number()) {
    error = "no _StartSeconds number";
    return false;
  }
  read.startSeconds = length->get<float>();
  const auto eventList = json->find("_Events");
  const auto packageList = json->find("_Packages");
  if (eventList == json->end() || !eventList->is_array() || packageList == json->end() ||
      !packageList->is_array()) {
    error = "no _Events and _Packages lists";
    return false;
  }
  for (const auto& entry : *eventList) {
    engine::AnimationEvent event;
    // An entry that is not an object gets its end iterator here, so the next test rejects it
    // before Text looks for a key in it.
    const auto time = entry.is_object() ? entry.find("Time") : entry.end();
    if (time == entry.end() || !time->is_number() || !Text(entry, "Function", event.functionName)) {
      error = "an _Events entry lacks its Time number or Function text";
      return false;
    }
    event.time = time->get<float>();
    // Level is optional, and without it the event keeps its default parameter. A Level that is
    // present must be an integer; text or a fraction fails the whole file.
    if (const auto level = entry.find("Level"); level != entry.end()) {
      if (!level->is_number_integer()) {
        error = "an _Events entry's Level is not a whole number";
        return false;
      }
      event.intParameter = level->get<int>();
    }
    read.events.push_back(std::move(event));
  }
  for (const auto& entry : *packageList) {
    Package package;
    // Count and Cost must be JSON strings: "10" in quotes is accepted, a bare 10 is refused.
    if (!entry.is_object() || !Text(entry, "Name", package.name) || !Text(entry, "Count", package.count) ||
        !Text(entry, "Cost", package.cost)) {
      error = "a _Packages entry lacks one of the texts Name, Count, Cost";
      return false;
    }
    read.packages.push_back(std::move(package));
  }
  *this = std::move(read);
  return true;
}

GachaSceneData GachaSceneData::FromData() {
  const std::filesystem::path file = engine::Settings::DataDir() / kFile;
  GachaSceneData data;
  std::string error;
  // Since a failed Read changes nothing, data is still at its defaults here: zero length, no
  // events, no packages.
  if (!data.Read(file, error))
    engine::Log::Error("GachaScene: " + file.string() + " does not read (" + error +
                       "); the scene has no packages");
  return data;
}

}  // namespace qv
