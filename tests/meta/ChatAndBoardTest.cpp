/*
 * Runs the chat panel, the free board and its badge against a local game server, and checks both
 * what the screens show and what ends up in the server's store. Tests put a chat or board file
 * into the store, or let a post create it, act on the screen and then run frames until the store
 * or the screen has changed, because requests take several frames. Files hold the oldest entry
 * first and the screens show the newest first, so row 0 is the last entry of the file. The board's
 * reload count is static and goes on from one screen to the next, so it is cleared around each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunityFixture.h"
#include "core/ConfigScript.h"
#include "core/RecordJson.h"
#include "core/SimpleScript.h"
#include "core/SystemAlertUI.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Table.h"
#include "meta/ChatUI.h"
#include "meta/CommunityText.h"
#include "meta/FreeBoardUI.h"

namespace {

using qv::CommunityText;
using qv::MyChatList;
using qv::MyFreeBoardData;
using qv::MyFreeBoardSlot;

// The chat panel and the free board against a game server of their own.
class ChatAndBoardTest : public metatest::CommunityTest {
 protected:
  void SetUp() override {
    CommunityTest::SetUp();
    qv::SystemAlertUI::RegisterTemplates();
    qv::ChatUI::RegisterTemplates();
    qv::FreeBoardUI::RegisterTemplates();
    Record()._Nick = "Robin";
    // The count belongs to the class and not to a screen, so one left over from another test would
    // keep the reload button locked here.
    qv::FreeBoardUI::_Count = 0;
  }
  void TearDown() override {
    qv::FreeBoardUI::_Count = 0;
    CommunityTest::TearDown();
  }
  // The text helper gives names such as "TXT/ChatList_jpy.txt", while the store goes by the bare
  // file name. Dropping four characters removes "TXT/" and leaves "ChatList_jpy.txt".
  std::string ChatName() { return CommunityText::MyChatFile().substr(4); }
  std::string BoardName() { return CommunityText::MyBoardFile().substr(4); }
  MyChatList StoredChat() {
    // A file that does not exist yet reads as an empty object and so as an empty list, which lets
    // a test poll before the first post.
    return qv::RecordJson::Parse<MyChatList>(server_.Store().Text(ChatName()).value_or("{}"));
  }
  void StoreChat(const std::vector<std::pair<std::string, std::string>>& messages) {
    MyChatList list;
    for (const auto& [nick, text] : messages) list._List.push_back({nick, text});
    ASSERT_TRUE(server_.Store().PutText(ChatName(), CommunityText::ChatText(list)));
  }
  // A missing or unreadable board comes back without entries, so waiting on its size works at any
  // moment. Check the size before indexing into it.
  MyFreeBoardData StoredBoard() {
    return CommunityText::UnpackBoard(server_.Store().Text(BoardName()).value_or(""))
        .value_or(MyFreeBoardData{});
  }
  void StoreBoard(const std::vector<MyFreeBoardSlot>& entries) {
    MyFreeBoardData board;
    board.List = entries;
    // Replaces the whole file, as another player's write would, and leaves open screens as they
    // are until they load again.
    ASSERT_TRUE(server_.Store().PutText(BoardName(), CommunityText::PackBoard(board)));
  }
  template <class T>
  T& Open(std::string_view path) {
    // No frame is run here, so a test can still set fields such as _SlotCount or _ListData before
    // the screen has its first frame.
    engine::GameObject* made = qv::SimpleScript::MakeObjectWithParent(path, uiRoot.Get());
    EXPECT_NE(made, nullptr);
    return *made->GetComponent<T>();
  }
  // Runs frames until the condition holds, for at most ten seconds. The result has to be asserted,
  // or a timeout would let the test go on with old data.
  bool Settle(const std::function<bool()>& done) {
    return RunFramesUntil(done, std::chrono::milliseconds(10000));
  }
  static std::vector<std::string> Rows(engine::GameObject& under, std::string_view child) {
    std::vector<std::string> texts;
    for (int i = 0; i < under.GetTransform().ChildCount(); ++i) {
      engine::Transform* label = under.GetTransform().GetChild(i)->Find(child);
      // A row without the child gives an empty text instead of being skipped, so positions in the
      // result match positions on the screen.
      texts.push_back(label ? label->GetGameObject().GetComponent<engine::Label>()->Text() : "");
    }
    return texts;
  }
  static std::vector<std::string> Texts(const MyFreeBoardData& board) {
    std::vector<std::string> texts;
    // Joins number and text with a colon. A reply has no number, so it reads as ":[Re]yes".
    for (const MyFreeBoardSlot& slot : board.List) texts.push_back(slot.Num + ":" + slot.Text);
    return texts;
  }
};

TEST_F(ChatAndBoardTest, ChatWritesKeepTheNewestFourAndTheFirstMakesTheFile) {
  qv::ChatUI& panel = Open<qv::ChatUI>(qv::ChatUI::kPath);
  RunFrames(1);
  const auto post = [&](const std::string& text) {
    panel.OpenWriteUI();
    RunFrames(1);
    qv::ChatWriteUI* write = uiRoot->GetComponentInChildren<qv::ChatWriteUI>();
    ASSERT_NE(write, nullptr);
    write->_Text->SetValue(text);
    write->TouchDone();
    // The write panel goes away once the post is through. Waiting for that keeps the posts in
    // order and lets the store be read right afterwards.
    ASSERT_TRUE(Settle([&] { return uiRoot->GetComponentInChildren<qv::ChatWriteUI>() == nullptr; })) << text;
  };
  post("first");
  EXPECT_EQ(StoredChat()._List.size(), 1u);
  EXPECT_EQ(StoredChat()._List[0]._Nick, "Robin");
  // With "first" this makes five posts, one more than the list keeps, so "first" drops out.
  for (const char* text : {"two", "three", "four", "five"}) post(text);
  std::vector<std::string> kept;
  for (const auto& message : StoredChat()._List) kept.push_back(message._Text);
  EXPECT_EQ(kept, (std::vector<std::string>{"two", "three", "four", "five"}));

  panel.TouchOpenUI();
  ASSERT_TRUE(
      Settle([&] { return panel._Grid->GetTransform().ChildCount() == 4 && !panel._Loading->ActiveSelf(); }));
  // The file runs from "two" to "five"; the panel turns it round so the newest comes first.
  EXPECT_EQ(Rows(panel._Grid->GetGameObject(), "Text"),
            (std::vector<std::string>{"five", "four", "three", "two"}));
  EXPECT_EQ(Rows(panel._Grid->GetGameObject(), "Nick")[0], "Robin :");
  // A second opening within the cool-down keeps the rows it has.
  StoreChat({{"Ann", "hello"}});
  panel.TouchCloseUI();
  panel.TouchOpenUI();
  // A new load would bring Ann's single message, so four rows after a full second show that none
  // took place.
  RunSeconds(1.0);
  EXPECT_EQ(panel._Grid->GetTransform().ChildCount(), 4);
}

TEST_F(ChatAndBoardTest, ChatEntriesAreCheckedBeforeAnythingIsSent) {
  StoreChat({{"Ann", "hello"}});
  qv::ChatUI& panel = Open<qv::ChatUI>(qv::ChatUI::kPath);
  panel.OpenWriteUI();
  RunFrames(1);
  qv::ChatWriteUI& write = *uiRoot->GetComponentInChildren<qv::ChatWriteUI>();
  struct Case {
    std::string text;
    std::vector<std::string> alerts;
  };
  // An empty text is dropped without an alert. Twenty characters are one too many, as the 19 sent
  // at the end go through; brackets and "@" are refused whatever the length.
  const Case cases[] = {{"", {}},
                        {std::string(20, 'a'), TextsOf({"Err_14"})},
                        {"hi (there)", TextsOf({"Err_15"})},
                        {"me@home", TextsOf({"Err_15"})}};
  for (const Case& c : cases) {
    write._Text->SetValue(c.text);
    write.TouchDone();
    // A message sent by mistake needs time to arrive, otherwise the count after the loop would
    // prove nothing.
    RunSeconds(0.5);
    EXPECT_EQ(Alerts(), c.alerts) << c.text;
    CloseAlerts();
  }
  // The one message is Ann's, stored at the start.
  EXPECT_EQ(StoredChat()._List.size(), 1u) << "nothing sent";
  write._Text->SetValue(std::string(19, 'a'));
  write.TouchDone();
  ASSERT_TRUE(Settle([&] { return StoredChat()._List.size() == 2; }));
}

TEST_F(ChatAndBoardTest, ABrokenOrEmptyChatFileShowsNoRowsAndNoLastingMark) {
  // The last body is valid JSON with a number where the list belongs, so parsing alone does not
  // catch it.
  for (const char* body : {"", "   ", "not json", "{\"_List\":5}"}) {
    ASSERT_TRUE(server_.Store().PutText(ChatName(), body));
    qv::ChatUI& panel = Open<qv::ChatUI>(qv::ChatUI::kPath);
    RunFrames(1);
    panel.TouchOpenUI();
    // The loading mark has to go out after a failed read as well, or the panel would look busy for
    // good.
    ASSERT_TRUE(Settle([&] { return !panel._Loading->ActiveSelf(); })) << body;
    EXPECT_EQ(panel._Grid->GetTransform().ChildCount(), 0) << body;
    // Each body is read by a panel of its own, so rows or a running cool-down of the last one
    // cannot affect the result.
    engine::Destroy(&panel.GetGameObject());
    RunFrames(1);
  }
}

TEST_F(ChatAndBoardTest, BoardPostsAreNumberedCutAndRepliedUnderTheirPost) {
  qv::FreeBoardUI& board = Open<qv::FreeBoardUI>(qv::FreeBoardUI::kPath);
  // A small limit lets the fifth entry push out the oldest, without filling a board of normal
  // size.
  board._SlotCount = 4;
  RunFrames(1);
  ASSERT_TRUE(Settle([&] { return !board._LoadingA->ActiveSelf(); }));
  board._TextLabel->SetValue(std::string(60, 'x'));
  board.TouchWriteText();
  ASSERT_TRUE(Settle([&] { return StoredBoard().List.size() == 1; }));
  EXPECT_EQ(StoredBoard().List[0].Num, "1");
  // Sixty characters are cut to 50 and posted without an alert; a chat text that is too long is
  // refused instead.
  EXPECT_EQ(StoredBoard().List[0].Text, std::string(50, 'x'));

  // Twice in a row is refused; a "[Re]" text too.
  board._TextLabel->SetValue("again");
  board.TouchWriteText();
  RunSeconds(0.5);
  EXPECT_EQ(Alerts(), TextsOf({"FreeBoard_Err_01"}));
  CloseAlerts();
  // Ann's post is now the last one, so the rule against posting twice in a row does not apply and
  // the next refusal is due to the "[Re]" mark alone.
  StoreBoard({{"Robin", "1", "hi"}, {"Ann", "2", "hello"}});
  board.TouchReload();
  // One row is left from the first post, so the wait is for the second row as well as for the
  // loading mark.
  ASSERT_TRUE(Settle(
      [&] { return board._List->GetTransform().ChildCount() == 2 && !board._LoadingA->ActiveSelf(); }));
  board._TextLabel->SetValue("a [Re] b");
  board.TouchWriteText();
  RunSeconds(0.5);
  EXPECT_EQ(Alerts(), TextsOf({"Err_15"}));
  CloseAlerts();
  EXPECT_EQ(Rows(board._List->GetGameObject(), "Num"), (std::vector<std::string>{"2.", "1."}));

  // A reply to the newest post stands right under it, without its mark; a second one is refused.
  board.TouchTextSlot(&board._List->GetTransform().GetChild(0)->GetGameObject());
  ASSERT_TRUE(board._ReplyUI->ActiveSelf());
  board._ReplyUI->GetTransform()
      .Find("UI/Text")
      ->GetGameObject()
      .GetComponent<engine::InputField>()
      ->SetValue("yes");
  board.TouchReplyBtn();
  ASSERT_TRUE(Settle([&] { return StoredBoard().List.size() == 3 && !board._LoadingB->ActiveSelf(); }));
  // The reply is stored before the post it answers. Reversed for the screen, the file reads
  // "2:hello", reply, "1:hi", which puts the reply right under its post.
  EXPECT_EQ(Texts(StoredBoard()), (std::vector<std::string>{"1:hi", ":[Re]yes", "2:hello"}));
  engine::GameObject& replyRow = board._List->GetTransform().GetChild(1)->GetGameObject();
  EXPECT_TRUE(replyRow.GetTransform().Find("Reply")->GetGameObject().ActiveSelf());
  EXPECT_EQ(replyRow.GetTransform().Find("Reply/Text")->GetGameObject().GetComponent<engine::Label>()->Text(),
            "yes");
  board.TouchTextSlot(&replyRow);
  EXPECT_TRUE(Alerts().empty()) << "a reply row does nothing";
  // Row 0 is post 2, which already has its reply, so the touch gives an alert and opens no reply
  // panel.
  board.TouchTextSlot(&board._List->GetTransform().GetChild(0)->GetGameObject());
  RunFrames(1);
  EXPECT_EQ(Alerts(), TextsOf({"No_Reply_01"}));
  CloseAlerts();

  // Posts go on from the last number; beyond four entries the oldest goes, a reply or not.
  board._TextLabel->SetValue("three");
  board.TouchWriteText();
  // The last number was 2, so this post gets 3. It is the fourth entry and just fits.
  ASSERT_TRUE(Settle([&] { return StoredBoard().List.size() == 4; }));
  board._TextLabel->SetValue("four");
  board._AdminObj->SetActive(true);  // an administrator may post twice in a row
  board.TouchWriteText();
  // The size is 4 before and after this post, so the wait looks at the last text instead.
  ASSERT_TRUE(Settle([&] { return Texts(StoredBoard()).back() == "4:four"; }));
  // The fifth entry pushed out "1:hi" from the front.
  EXPECT_EQ(Texts(StoredBoard()), (std::vector<std::string>{":[Re]yes", "2:hello", "3:three", "4:four"}));
  EXPECT_EQ(StoredBoard().List.back().Nick, qv::FreeBoardUI::kAdminNick);
}

TEST_F(ChatAndBoardTest, AnAdministratorHidesARowAfterConfirming) {
  StoreBoard({{"Ann", "1", "rude"}, {"Bob", "2", "fine"}});
  qv::FreeBoardUI& board = Open<qv::FreeBoardUI>(qv::FreeBoardUI::kPath);
  ASSERT_TRUE(Settle(
      [&] { return board._List->GetTransform().ChildCount() == 2 && !board._LoadingA->ActiveSelf(); }));
  board._AdminObj->SetActive(true);
  // Row 1 is the older post, "rude", since the newest stands on top.
  board.TouchTextSlot(&board._List->GetTransform().GetChild(1)->GetGameObject());
  RunFrames(1);
  qv::SystemAlertUI* confirm = uiRoot->GetComponentInChildren<qv::SystemAlertUI>();
  ASSERT_NE(confirm, nullptr);
  confirm->TouchDone();
  ASSERT_TRUE(Settle([&] { return StoredBoard().List[0].Text != "rude"; }));
  // Only the text is replaced. The entry keeps its number and place, so the numbering of later
  // posts is not disturbed.
  EXPECT_EQ(Texts(StoredBoard()),
            (std::vector<std::string>{"1:" + engine::Localization::Get("Blind_01"), "2:fine"}));
}

TEST_F(ChatAndBoardTest, TheReloadCoolDownOutlivesTheScreenAndABrokenBoardKeepsTheList) {
  StoreBoard({{"Ann", "1", "hi"}});
  qv::FreeBoardUI& first = Open<qv::FreeBoardUI>(qv::FreeBoardUI::kPath);
  ASSERT_TRUE(Settle([&] { return first._List->GetTransform().ChildCount() == 1; }));
  first.TouchReload();
  RunFrames(2);
  EXPECT_EQ(first._ReloadCountLabel->Text(), "10");
  EXPECT_FALSE(first._ReloadBtn->IsEnabled());
  // The extra 0.05 seconds carry the clock safely past the second tick, from 10 to 8.
  RunSeconds(2.05);
  EXPECT_EQ(first._ReloadCountLabel->Text(), "8");
  engine::Destroy(&first.GetGameObject());
  // Five seconds without a board screen; a count that ran on would be down to 3 when the next one
  // opens.
  RunSeconds(5.0);

  ASSERT_TRUE(server_.Store().PutText(BoardName(), "  \n "));
  qv::FreeBoardUI& second = Open<qv::FreeBoardUI>(qv::FreeBoardUI::kPath);
  // Put in before the first frame, so there is a list to fall back on when the blank file arrives.
  second._ListData.List = {{"Ann", "1", "kept"}};
  RunFrames(2);
  EXPECT_EQ(second._ReloadCountLabel->Text(), "8") << "the count waits for a board screen";
  ASSERT_TRUE(Settle([&] { return !second._LoadingA->ActiveSelf(); }));
  EXPECT_EQ(Rows(second._List->GetGameObject(), "Text"), (std::vector<std::string>{"kept"}));
  // Longer than the 8 seconds still to go, after which the button works again and the label is
  // empty.
  RunSeconds(8.5);
  EXPECT_TRUE(second._ReloadBtn->IsEnabled());
  EXPECT_EQ(second._ReloadCountLabel->Text(), "");
}

TEST_F(ChatAndBoardTest, TheBadgeShowsOncePerNewestPost) {
  // With 0 as the last number seen, post 5 counts as new.
  engine::Prefs::SetInt(qv::ConfigScript::_LastFreeBoardNum, 0);
  StoreBoard({{"Ann", "4", "a"}, {"Bob", "5", "b"}});
  qv::CheckFreeBoard& first = Open<qv::CheckFreeBoard>(qv::CheckFreeBoard::kPath);
  ASSERT_TRUE(Settle([&] { return first._NewIcon->ActiveSelf(); }));
  // The number is stored when the mark appears, not when the board is opened, which is why the
  // second badge stays dark.
  EXPECT_EQ(engine::Prefs::GetInt(qv::ConfigScript::_LastFreeBoardNum), 5);
  qv::CheckFreeBoard& again = Open<qv::CheckFreeBoard>(qv::CheckFreeBoard::kPath);
  // There is no event to wait for when nothing should happen, so the badge is given a full second
  // to light up wrongly.
  RunSeconds(1.0);
  EXPECT_FALSE(again._NewIcon->ActiveSelf());
  first.TouchFreeBoardUI();
  RunFrames(1);
  EXPECT_FALSE(first._NewIcon->ActiveSelf());
  EXPECT_NE(uiRoot->GetComponentInChildren<qv::FreeBoardUI>(), nullptr);
}

TEST(CommunityTextTest, TheBoardFilePacksAndUnpacksAndNamesTheWritersCountry) {
  MyFreeBoardData board;
  board.List = {{"Ann", "1", "안녕"}, {"Bob", "", "[Re]hi"}};
  // Blanks and line ends around the packed text must not matter, nor may the Korean letters or the
  // empty number of a reply be lost on the way.
  const std::optional<MyFreeBoardData> back =
      CommunityText::UnpackBoard("  " + CommunityText::PackBoard(board) + "\n");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->List.size(), 2u);
  EXPECT_EQ(back->List[0].Text, "안녕");
  EXPECT_EQ(back->List[1].Num, "");
  // Each of these gives no board at all rather than an empty one, so a caller can keep the list it
  // has.
  for (const char* broken : {"", " \n", "###", "AAAA"})
    EXPECT_FALSE(CommunityText::UnpackBoard(broken)) << broken;
  EXPECT_EQ(CommunityText::ChatFile("jpy"), "TXT/ChatList_jpy.txt");
  EXPECT_EQ(CommunityText::BoardFile("usd"), "TXT/FreeBoard_02_usd.txt");
  EXPECT_EQ(CommunityText::LastNum(board), 0) << "a board whose last entry is a reply has no number to go on";
  board.List.push_back({"Cy", "7", "x"});
  EXPECT_EQ(CommunityText::LastNum(board), 7);
  // Three entries are cut to two from the front: Ann's goes and the reply becomes the first.
  CommunityText::TrimBoard(board, 2);
  EXPECT_EQ(board.List.front().Text, "[Re]hi");
}

}  // namespace
