/*
 * Checks the talk bubble alone: how long a line stays up, how it types out and how the background
 * follows the text. Setup makes one bubble from its template. SetText starts the typing and the
 * hide timer together, and the tests then run engine time and read the parts.
 */
#include <gtest/gtest.h>

#include "core/SimpleScript.h"
#include "engine/object/GameObject.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Typewriter.h"
#include "stages/TalkUI.h"

namespace qv {
namespace {

class TalkBubble : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TalkUI::RegisterTemplates();
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(TalkUI::kPath);
    ASSERT_NE(made, nullptr);
    talk_ = made->GetComponent<TalkUI>();
    ASSERT_NE(talk_, nullptr);
  }
  bool Shown() const { return talk_->_UI->ActiveSelf(); }

  TalkUI* talk_ = nullptr;
};

TEST_F(TalkBubble, EachLineKeepsTheBubbleUpForSixSecondsAfterIt) {
  talk_->SetText("Hello");
  EXPECT_TRUE(Shown());
  RunSeconds(4.0);
  talk_->SetText("Again");
  // This is 9.5 seconds after the first line but 5.5 after the second, so the first timer must no
  // longer count.
  RunSeconds(5.5);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(talk_->_TextLabel->Text(), "Again");
  RunSeconds(0.6);
  EXPECT_FALSE(Shown());

  // A hidden bubble comes back with the next line.
  talk_->SetText("Back");
  EXPECT_TRUE(Shown());
  RunSeconds(6.1);
  EXPECT_FALSE(Shown());
}

TEST_F(TalkBubble, ANewLineTypesFromTheFirstLetter) {
  talk_->SetText("A long first line");
  RunSeconds(3.0);
  ASSERT_FALSE(talk_->_TE->IsActive());
  EXPECT_EQ(talk_->_TextLabel->DisplayPlainText(), "A long first line");

  talk_->SetText("Second line");
  EXPECT_EQ(talk_->_TextLabel->DisplayPlainText(), "");
  // Seven frames type some of the eleven characters but not all, and what is shown has to be a
  // prefix of the line.
  RunFrames(7);
  const std::string typed = talk_->_TextLabel->DisplayPlainText();
  EXPECT_FALSE(typed.empty());
  EXPECT_LT(typed.size(), std::string("Second line").size());
  EXPECT_EQ(std::string("Second line").rfind(typed, 0), 0u);
}

TEST_F(TalkBubble, BackgroundIsTenTallerThanTheText) {
  talk_->_TextLabel->SetSize({300, 54});
  talk_->SetText("Hello");
  RunFrames(1);
  EXPECT_FLOAT_EQ(talk_->_TextSprite->Size().y, 64.0f);
  // No new line is set here: the background follows the label's size by itself within a frame.
  talk_->_TextLabel->SetSize({300, 120});
  RunFrames(1);
  EXPECT_FLOAT_EQ(talk_->_TextSprite->Size().y, 130.0f);
}

}  // namespace
}  // namespace qv
