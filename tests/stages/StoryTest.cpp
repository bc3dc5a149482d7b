/*
 * Runs the dialogue screens on a small CSV of their own: the story screen, the town talkers with
 * their bubbles, and the character picture viewer. Setup writes the CSV to a temporary folder,
 * loads it as the text source and registers the screen templates, so that screens can be made by
 * path. Open creates a story screen and hands it a code, each TouchBtn moves one line on, and the
 * screen removes itself when the lines run out or cannot be read. Checks that a screen has gone
 * run a frame first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "combat/ShakeCamera.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/object/Resources.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"
#include "shops/CharData.h"
#include "stages/AutoTalk.h"
#include "stages/IllustUI.h"
#include "stages/StoryUI.h"
#include "stages/TalkUI.h"
#include "tests/battle/BattleRecord.h"

namespace qv {
namespace {

// A story line's key is the base code plus a line number from 1. Its value has four fields split
// by slashes: the left character, the right character, the speaker side and the text. Tags such as
// [fx_01] trigger effects, and [red] and [gray] are colour words. Bad_01_1_1 has only two fields,
// which makes it malformed.
constexpr const char* kLines = R"(key,ko,en
Story/Stage_1_1_1,Char_01/Master_01/Right/[fx_03][fx_01]Run [red]now[-]!,Char_01/Master_01/Right/[fx_03][fx_01]Run [red]now[-]!
Story/Stage_1_1_2,Char_01/Master_01/Left/Hello/there,Char_01/Master_01/Left/Hello/there
Story/Stage_1_1_3,Char_01/Master_01/Someone/Quiet,Char_01/Master_01/Someone/Quiet
Story/Stage_1_1_4,None/Master_01/-/[gray]Alone[-],None/Master_01/-/[gray]Alone[-]
Story/Bad_01_1_1,Char_01/Hello,Char_01/Hello
Name_Char_01,아렌,Aren
Name_Char_02,리나,Lina
TalkDB/People_Talk_1,첫째 줄,Line one
TalkDB/People_Talk_2,둘째 줄,Line two
Name_Master_01,마스터,Master
)";

class Story : public BattleRecordTest {
 protected:
  void SetUp() override {
    BattleRecordTest::SetUp();
    // The test name gives each test of this fixture its own folder, so removing one at the end
    // leaves the files of another alone.
    folder_ = std::filesystem::temp_directory_path() /
              ("qv_story_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    // The stream is a temporary that closes at the end of this statement, so the CSV is complete
    // on disk before Load reads it.
    std::ofstream(folder_ / "story.csv") << kLines;
    engine::Localization::Load(folder_);
    engine::Localization::SetLanguage(engine::Localization::kEnglish);
    StoryUI::RegisterTemplates();
    TalkUI::RegisterTemplates();
    IllustUI::RegisterTemplates();
    // The counter is static and outlives the fixture object, so it has to start from zero again
    // for each test.
    flashes_ = 0;
    engine::Resources::Register("Effect/LobbyScene/WhiteEffect_02", [] {
      ++flashes_;
      return &engine::GameObject::Create("WhiteEffect_02");
    });
    ui_ = &engine::UiRoot::Create("UI Root").GetGameObject();
    MyUtil::RegisterMainUI(MyUtil::MainUIOwner::LobbyMainUI,
                           [this]() -> std::optional<engine::GameObject*> { return ui_.Get(); });
    engine::GameObject::Create("Main Camera").AddComponent<ShakeCamera>();
    RunFrames(1);
  }
  void TearDown() override {
    ui_.Reset();
    BattleRecordTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  // The first line is already on screen when this returns, because SetStoryCode shows it without
  // waiting for a frame. Null means that the screen could not be made.
  StoryUI* Open(const std::string& code) {
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(StoryUI::kPath, ui_.Get());
    StoryUI* story = made ? made->GetComponent<StoryUI>() : nullptr;
    if (story) story->SetStoryCode(code);
    return story;
  }
  static std::string Text(const StoryUI& story) { return story._TextLabel->Text(); }
  // Of the pictures under CharObj, the first active one gives the side's tint. With none active
  // the result is a default colour.
  static engine::Color Tint(const engine::Ref<engine::GameObject>& side) {
    for (engine::Transform* child : side->GetTransform().Find("Panel/CharObj")->Children())
      if (child->GetGameObject().ActiveSelf())
        return child->GetGameObject().GetComponent<engine::Widget>()->GetColor();
    return {};
  }
  // Looks the screen up by name instead of through the pointer from Open, which is stale once the
  // screen has been destroyed.
  static bool Gone() { return engine::GameObject::Find("Story_UI(Clone)") == nullptr; }

  std::filesystem::path folder_;
  engine::Ref<engine::GameObject> ui_;
  static inline int flashes_ = 0;
};

TEST(StoryCode, EveryMapOfAStageSharesItsStory) {
  // A Stage code drops its last number, so maps 1 and 2 both lead to Stage_1_1, while raid and
  // shop codes keep theirs. Story_Raid_01 is one part short and gives an empty base.
  const std::pair<const char*, const char*> cases[] = {{"Story_Raid_01_1", "Raid_01_1"},
                                                       {"SecretShop_01_1", "SecretShop_01_1"},
                                                       {"Story_Stage_1_1_1", "Stage_1_1"},
                                                       {"Story_Stage_1_1_2", "Stage_1_1"},
                                                       {"Story_Raid_01", ""},
                                                       {"", ""}};
  for (const auto& [code, base] : cases) EXPECT_EQ(StoryUI::BaseCode(code), base) << code;
  // Only the first three slashes split, so the text may hold slashes of its own, as "d/e" does.
  // With fewer than four fields the list is empty.
  EXPECT_EQ(StoryUI::Fields("a/b/c/d/e"), (std::vector<std::string>{"a", "b", "c", "d/e"}));
  EXPECT_TRUE(StoryUI::Fields("a/b/c").empty());
}

TEST_F(Story, TagsShakeShoutAndFlashAndColourWordsBecomeCodes) {
  StoryUI* story = Open("Story_Stage_1_1_2");
  ASSERT_NE(story, nullptr);
  // The fx tags are taken out of the text, [red] turns into its colour code, and a code for the
  // whole line goes in front.
  EXPECT_EQ(Text(*story), "[000000]Run [ff6f6f]now[-]!");
  EXPECT_TRUE(story->_ShoutEffect->ActiveSelf());
  // Either flag will do, since a shake that was just asked for may not be running yet.
  EXPECT_TRUE(ShakeCamera::_myShakeCam->ShakeStart || ShakeCamera::_myShakeCam->Shaking);
  EXPECT_EQ(flashes_, 1);
  EXPECT_EQ(story->_LeftChar->GetTransform()
                .Find("Panel/Name")
                ->GetGameObject()
                .GetComponent<engine::Label>()
                ->Text(),
            "Aren");
  // The code is kept once, however often the story opens.
  engine::Destroy(&story->GetGameObject());
  Open("Story_Stage_1_1_2");
  EXPECT_EQ(std::count(Record()._EventCodeList.begin(), Record()._EventCodeList.end(), "Story_Stage_1_1_2"),
            1);
}

TEST_F(Story, TheSpeakerTintsFollowEachLineUntilTheFirstLineWithoutText) {
  StoryUI* story = Open("Story_Stage_1_1_1");
  ASSERT_NE(story, nullptr);
  const engine::Color grey = story->_NonHighlightColor;
  EXPECT_TRUE(story->_RightArrow->ActiveSelf());
  EXPECT_EQ(Tint(story->_LeftChar), grey);
  EXPECT_EQ(Tint(story->_RightChar), engine::Color::White());

  story->TouchBtn();  // "Left" after "Right" swaps the tints
  EXPECT_TRUE(story->_LeftArrow->ActiveSelf());
  EXPECT_FALSE(story->_RightArrow->ActiveSelf());
  EXPECT_EQ(Tint(story->_LeftChar), engine::Color::White());
  EXPECT_EQ(Tint(story->_RightChar), grey);
  EXPECT_EQ(Text(*story), "[000000]Hello/there");
  EXPECT_FALSE(story->_ShoutEffect->ActiveSelf());

  story->TouchBtn();  // another speaker field keeps them and hides both marks
  EXPECT_FALSE(story->_LeftArrow->ActiveSelf());
  EXPECT_FALSE(story->_RightArrow->ActiveSelf());
  EXPECT_EQ(Tint(story->_LeftChar), engine::Color::White());
  EXPECT_EQ(Tint(story->_RightChar), grey);

  story->TouchBtn();  // "None" empties the side, "-" greys both
  EXPECT_FALSE(story->_LeftChar->GetTransform().Find("Panel/CharObj")->GetGameObject().ActiveSelf());
  EXPECT_EQ(Tint(story->_RightChar), grey);
  EXPECT_EQ(Text(*story), "[000000][9f9f9f]Alone[-]");

  // The CSV has no fifth line, so this touch ends the story.
  story->TouchBtn();
  RunFrames(1);
  EXPECT_TRUE(Gone());
}

TEST_F(Story, AMalformedLineOrShortCodeEndsTheStoryWithALogLine) {
  // The first code finds a line with two fields, and the second has no base code at all. Both have
  // to end the same way, with a single log line.
  for (const char* code : {"Story_Bad_01_1", "Story_Bad_01"}) {
    Logs().Clear();
    // The screen is still handed back although the story has failed, because it goes only with the
    // next frame.
    ASSERT_NE(Open(code), nullptr);
    RunFrames(1);
    EXPECT_TRUE(Gone()) << code;
    EXPECT_EQ(Logs().Count("StoryUI:"), 1) << code;
  }
}

TEST_F(Story, ATownTalkerWithoutACountSaysItsFirstLineAndOneWithoutTextNeverSpeaks) {
  engine::GameObject& person = engine::GameObject::Create("Person");
  person.AddComponent<AutoTalk>().SetType(TalkType::People);
  engine::GameObject& mute = engine::GameObject::Create("Mute");
  // No SetType call follows for this talker, so it has no line to say.
  AutoTalk& silent = mute.AddComponent<AutoTalk>();
  for (int line = 0; line < 3; ++line) {
    // Waiting past the longest pause gives the talker time to speak in each round.
    RunSeconds(AutoTalk::kMaxWait + 0.5);
    engine::GameObject* bubble = person.GetComponent<AutoTalk>()->_TalkObj.Get();
    ASSERT_NE(bubble, nullptr);
    // The CSV holds no count for the People lines, so the second line is not picked although it
    // exists.
    EXPECT_EQ(bubble->GetComponent<TalkUI>()->_TextLabel->Text(), "Line one");
  }
  EXPECT_EQ(silent._TalkObj.Get(), nullptr);
  // The bubble goes with its talker.
  engine::Ref<engine::GameObject> bubble = person.GetComponent<AutoTalk>()->_TalkObj;
  engine::Destroy(&person);
  RunFrames(1);
  EXPECT_EQ(bubble.Get(), nullptr);
}

TEST_F(Story, TheViewerGreysACharacterNotOwnedAndMarksAMissingPicture) {
  auto hero = std::make_shared<CharData>();
  hero->_CharBaseCode = "Char_01";
  Record()._CharList = {hero};
  struct Case {
    const char* code;
    bool picture;
    bool owned;
  };
  for (const Case& c :
       {Case{"Char_01", true, true}, Case{"Char_02", true, false}, Case{"Char_99", false, false}}) {
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(IllustUI::kPath, ui_.Get());
    ASSERT_NE(made, nullptr);
    IllustUI& viewer = *made->GetComponent<IllustUI>();
    viewer.SetCharCode(c.code);
    EXPECT_EQ(viewer._NoIllust->ActiveSelf(), !c.picture) << c.code;
    EXPECT_EQ(viewer._NameLabel->GetGameObject().ActiveSelf(), c.picture) << c.code;
    // This mark needs a picture: Char_99 is not owned either, but shows only the missing-picture
    // mark.
    EXPECT_EQ(viewer._NoHave->ActiveSelf(), c.picture && !c.owned) << c.code;
    if (c.picture) {
      engine::Transform* picture = viewer._CharList->GetTransform().Find(c.code);
      EXPECT_TRUE(picture->GetGameObject().ActiveSelf());
      // Two truth values are compared: the picture is white exactly when the character is owned.
      EXPECT_EQ(picture->GetGameObject().GetComponent<engine::Widget>()->GetColor() == engine::Color::White(),
                c.owned)
          << c.code;
    }
    viewer.DestroyUI();
    RunFrames(1);
  }
}

}  // namespace
}  // namespace qv
