/*
 * Checks that event cuts named by stages and the farm map can be read, that the texts for talks
 * and names are present, and that the lines of two stories are well formed in Korean and English.
 * The story part works on the language setting shared through Localization: it saves the current
 * language, switches through both, and puts it back at the end.
 */
#include <string>

#include "check/ContentCheck.h"
#include "engine/platform/Localization.h"
#include "meta/FarmMapData.h"
#include "meta/MyFarmMgr.h"
#include "stages/EventCutData.h"
#include "stages/IllustUI.h"
#include "stages/StoryUI.h"
#include "tables/Stage_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// The stories the game opens by name: the raid lobby's and the secret shop's first visits.
constexpr const char* kStories[] = {"Story_Raid_01_1", "SecretShop_01_1"};

// Pads to two digits as the text keys need: 4 becomes "04", 10 stays "10".
std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

void ContentCheck::CheckStoryAndFarm() {
  if (Has("Stage_Db"))
    for (const auto& row : TableRegistry::_Stage_DB->Rows) {
      // A stage without an event code has no cut file to read.
      if (row._Event_Code.empty()) continue;
      std::string error;
      if (!EventCutData::ReadFile(EventCutData::FilePath(dataDir_, row._Event_Code), error))
        Add("events", row._Event_Code, "-", "does not read: " + error);
    }
  std::string error;
  if (!FarmMapData::ReadFile(FarmMapData::FilePath(dataDir_, MyFarmMgr::kName), error))
    Add("farm", MyFarmMgr::kName, "-", "does not read: " + error);

  for (int i = 4; i <= 10; ++i) NameText("Elf_Talk_" + Two(i), "loc", "-", "-");
  for (int i = 1; i <= MyFarmMgr::kTalkLines; ++i) NameText("MyFarm_Talk_" + Two(i), "loc", "-", "-");
  for (const char* key : {"MyFarm_01", "Farm_Npc_01", "Farm_Npc_02", "PlantWaste_01", "Wait_Farm_01",
                          "LevelUp_Farm_01", "TalkDB/Master_Talk_1", "TalkDB/People_Talk_1"})
    NameText(key, "loc", "-", "-");
  for (const std::string& code : StoryUI::CharCodes()) NameText("Name_" + code, "loc", "-", "-");
  for (const char* code : IllustUI::kIllustrated) NameText(std::string("Name_") + code, "loc", "-", "-");

  // Every line of a story in both languages holds four fields and speakers the screen shows.
  const std::string language = engine::Localization::Language();
  engine::Localization::Load(dataDir_ / engine::Localization::kFolder);
  for (std::string_view lang : {engine::Localization::kKorean, engine::Localization::kEnglish}) {
    engine::Localization::SetLanguage(lang);
    for (const char* story : kStories) {
      const std::string base = StoryUI::BaseCode(story);
      const std::string first = "Story/" + base + "_1";
      // Reported here because the loop below takes a missing line as the end of the story and
      // would pass an absent story in silence.
      if (!engine::Localization::Has(first))
        Add("loc", first, std::string(lang), "no first line of the story");
      // Lines must be numbered from 1 without a gap: with _1, _2 and _4 present, the loop ends at
      // _3 and never reaches _4.
      for (int n = 1;; ++n) {
        const std::string key = "Story/" + base + "_" + std::to_string(n);
        if (!engine::Localization::Has(key)) break;
        const std::vector<std::string> fields = StoryUI::Fields(engine::Localization::Get(key));
        if (fields.empty()) {
          Add("loc", key, std::string(lang), "fewer than four \"/\" fields");
          // There are no fields to index here, so the speaker test is skipped and the next line is
          // read.
          continue;
        }
        for (int side = 0; side < 2; ++side) {
          const std::string& who = fields[static_cast<std::size_t>(side)];
          // The first two fields are the speakers. One containing "None" anywhere passes; any
          // other must equal a character code exactly.
          bool known = who.find("None") != std::string::npos;
          for (const std::string& code : StoryUI::CharCodes()) known = known || who == code;
          if (!known) Add("loc", key, std::string(lang), "speaker " + who + " has no portrait");
        }
      }
    }
  }
  // Without this the program would stay in the last language of the loop.
  engine::Localization::SetLanguage(language);
}

}  // namespace qv
