/*
 * Drives the dialogue screen that opens over a delivery battle, from its info page through line
 * after line of talk to its close. The fixture writes a small CSV of dialogue into a temporary
 * folder, loads it as the game's text, and puts a delivery request into the static
 * MainSceneMgr::_StageData before a test opens the screen. Each StartTalk call then moves one step
 * on, and the tests watch the labels, the speaker marks and the global time scale. Both the
 * request and the time scale outlive a test, so TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "battle/MainSceneMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/platform/Localization.h"
#include "engine/render/Animator.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "shops/CharData.h"
#include "stages/DeliveryData.h"
#include "stages/DeliveryStoryUI.h"
#include "stages/StageData.h"
#include "tests/battle/BattleRecord.h"

namespace qv {
namespace {

// The header has to follow the opening parenthesis directly, or the file would begin with an empty
// line. The four dialogue rows differ on purpose: one speaker on each side, a second slash inside
// the text, a row with no speaker, and a speaker X who is neither L nor R.
constexpr const char* kLines = R"(key,ko,en
DeliveryStory/Test_01_01,L/짐 (조심히) 다뤄!,L/Careful with the (fragile) goods!
DeliveryStory/Test_01_02,R/길이/험하다,R/The road/is rough
DeliveryStory/Test_01_03,말없이 바라본다,They look on in silence
DeliveryStory/Test_01_04,X/누구?,X/Who?
HeroNameList/Hero_Name_3,세라,Sera
CharName/Char_01,용사,Hero
)";

// A delivery run's request with a mission of the fixture's dialogue, and the battle's UI root.
class DeliveryStory : public BattleRecordTest {
 protected:
  // The base fixture goes first because Record() is filled in further down. The request and the
  // time scale are set before any test calls Open, since the screen picks both up when it starts.
  void SetUp() override {
    BattleRecordTest::SetUp();
    // The test's name is part of the folder name, so tests of this fixture don't write into or
    // delete one another's files.
    folder_ = std::filesystem::temp_directory_path() /
              ("qv_delivery_story_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load reads the folder.
    std::ofstream(folder_ / "story.csv") << kLines;
    engine::Localization::Load(folder_);
    engine::Localization::SetLanguage(engine::Localization::kEnglish);
    DeliveryStoryUI::RegisterTemplates();
    ui_ = &engine::UiRoot::Create("UI Root").GetGameObject();
    // The lambda reads ui_ at each call instead of keeping a pointer, so it follows the reference
    // when TearDown resets it.
    MyUtil::RegisterMainUI(MyUtil::MainUIOwner::LobbyMainUI,
                           [this]() -> std::optional<engine::GameObject*> { return ui_.Get(); });
    auto hero = std::make_shared<CharData>();
    hero->_CharBaseCode = "Char_01";
    hero->_Name = "CharName/Char_01";
    hero->_Skin = {"Char_01_0"};
    Record()._CharList = {hero};
    Record()._CurrentCharIndex = 0;
    auto request = std::make_shared<StageData>();
    request->_StageMode = StageMode::Delivery;
    request->_DeliveryData->_StoryCode = "Test_01";
    request->_DeliveryData->_HeroList = {"Hero_Sprite_04", "Hero_Sprite_01"};
    request->_DeliveryData->_HeroName = {"Hero_Name_3", "Hero_Name_1"};
    MainSceneMgr::_StageData = request;
    // Neither 1 nor the held scale, so a test can tell a restored speed from a mere reset to 1.
    engine::Time::timeScale = 1.8f;
  }
  void TearDown() override {
    MainSceneMgr::_StageData.reset();
    engine::Time::timeScale = 1.0f;
    ui_.Reset();
    BattleRecordTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  // Gives null when the screen could not be made, so callers assert on the result before using it.
  // The two frames let the screen start up before its fields are read.
  DeliveryStoryUI* Open() {
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(DeliveryStoryUI::kPath, ui_.Get());
    RunFrames(2);
    return made != nullptr ? made->GetComponent<DeliveryStoryUI>() : nullptr;
  }
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object->ActiveSelf(); }

  std::filesystem::path folder_;
  engine::Ref<engine::GameObject> ui_;
};

TEST(DeliveryStoryLines, TheSpeakerIsBeforeTheFirstSlashAndParenthesesTurnGrey) {
  struct Case {
    const char* line;
    const char* speaker;
    const char* text;
  };
  // Only the first slash splits: "R/one/two" gives speaker "R" and text "one/two". Without a slash
  // the whole line is text, and a lone "/" leaves both parts empty.
  for (const Case c : {Case{"L/a (word)", "L", "a (word)"}, Case{"R/one/two", "R", "one/two"},
                       Case{"no mark at all", "", "no mark at all"}, Case{"/", "", ""}}) {
    const DeliveryStoryUI::Line line = DeliveryStoryUI::SplitLine(c.line);
    EXPECT_EQ(line.speaker, c.speaker) << c.line;
    EXPECT_EQ(line.text, c.text) << c.line;
  }
  // The black tag at the front stays open to the end, while each bracketed part gets its own grey
  // tag closed by [-], which brings the black back.
  EXPECT_EQ(DeliveryStoryUI::ColorLine("a (word) b (c)"), "[000000]a [9f9f9f](word)[-] b [9f9f9f](c)[-]");
}

TEST_F(DeliveryStory, TheBattleAllButStopsWhileTheTwoSpeakersTalkLineByLine) {
  DeliveryStoryUI* story = Open();
  ASSERT_NE(story, nullptr);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, DeliveryStoryUI::kHeldScale);
  EXPECT_FLOAT_EQ(story->_SaveSpeed, 1.8f);
  EXPECT_EQ(story->_StoryCode, "Test_01");
  for (const auto& animator : story->_AnimatorList) EXPECT_FLOAT_EQ(animator->Speed(), 100000.0f);
  EXPECT_TRUE(Shown(story->_InfoUI));
  EXPECT_FALSE(Shown(story->_TalkUI));
  EXPECT_EQ(story->_MyCharNameLabel->Text(), "Hero");
  EXPECT_EQ(story->_MyCharSprite_InfoUI->SpriteName(), "Char_01_0");
  EXPECT_EQ(story->_HeroNameLabel->Text(), "Sera");
  EXPECT_EQ(story->_HeroObj->GetTransform()
                .Find("Char")
                ->GetGameObject()
                .GetComponent<engine::Sprite>()
                ->SpriteName(),
            "Hero_Sprite_04");

  story->StartTalk();
  EXPECT_FALSE(Shown(story->_InfoUI));
  EXPECT_TRUE(Shown(story->_TalkUI));
  EXPECT_EQ(story->_TextLabel->Text(), "[000000]Careful with the [9f9f9f](fragile)[-] goods!");
  EXPECT_TRUE(Shown(story->_Target_L));
  EXPECT_FALSE(Shown(story->_Target_R));
  story->StartTalk();
  EXPECT_EQ(story->_TextLabel->Text(), "[000000]The road/is rough");
  EXPECT_FALSE(Shown(story->_Target_L));
  EXPECT_TRUE(Shown(story->_Target_R));
  story->StartTalk();
  EXPECT_EQ(story->_TextLabel->Text(), "[000000]They look on in silence");
  EXPECT_FALSE(Shown(story->_Target_L));
  EXPECT_FALSE(Shown(story->_Target_R));
  // The prefix "X/" is cut off like the others, but as it is neither L nor R, no side is marked.
  story->StartTalk();
  EXPECT_EQ(story->_TextLabel->Text(), "[000000]Who?");
  EXPECT_FALSE(Shown(story->_Target_L) || Shown(story->_Target_R));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, DeliveryStoryUI::kHeldScale);

  // No fifth line: the battle runs at its speed again and the screen is switched off.
  story->StartTalk();
  // Four calls showed the four lines; the fifth looked for one more, found none and closed the
  // screen.
  EXPECT_EQ(story->_Index, 5);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.8f);
  EXPECT_FALSE(story->GetGameObject().ActiveSelf());
  EXPECT_FALSE(story->GetGameObject().IsDestroyed());
}

TEST_F(DeliveryStory, LeavingBeforeTheLastLineGivesBackTheTimeScale) {
  for (const bool destroy : {false, true}) {
    // Set again for each pass, because the screen saves whatever scale it finds on opening and
    // must hand back exactly that.
    engine::Time::timeScale = 1.8f;
    DeliveryStoryUI* story = Open();
    ASSERT_NE(story, nullptr);
    story->StartTalk();
    ASSERT_FLOAT_EQ(engine::Time::timeScale, DeliveryStoryUI::kHeldScale);
    if (destroy) {
      engine::Destroy(&story->GetGameObject());
    } else {
      story->GetGameObject().SetActive(false);
    }
    RunFrames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.8f) << (destroy ? "destroyed" : "switched off");
  }
}

}  // namespace
}  // namespace qv
