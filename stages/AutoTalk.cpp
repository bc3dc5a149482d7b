/*
 * Makes a lobby character speak at random intervals. Start launches the Talk routine, which waits,
 * calls SayLine and waits again. SayLine takes its text from NextLine and puts it in one bubble,
 * kept in _TalkObj and reused for later lines. The type has to be set before Start, which looks up
 * the line count for a Master talker.
 */
#include "stages/AutoTalk.h"

#include <algorithm>

#include "core/MyUtil.h"
#include "core/SetWorldPostionToUIScreenScript.h"
#include "core/SimpleScript.h"
#include "engine/random/Random.h"
#include "online/LobbyMainUI.h"
#include "stages/TalkUI.h"

namespace qv {

void AutoTalk::Start() {
  if (_Type == TalkType::Master) _TalkDataCount = MyUtil::GetTalkDBCount("Master_Talk_");
  StartRoutine("Talk", Talk());
}

// The bubble is parented under the UI, not under this character, so it is destroyed here by hand.
void AutoTalk::OnDestroy() {
  if (engine::GameObject* bubble = _TalkObj.Get()) engine::Destroy(bubble);
}

std::string AutoTalk::NextLine() const {
  // A count never set still says the first line.
  const int line = Draws().RangeInclusive(1, std::max(_TalkDataCount, 1));
  switch (_Type) {
    case TalkType::Master:
      return MyUtil::GetLocalizeTextWithKey("TalkDB/Master_Talk_" + std::to_string(line));
    case TalkType::People:
      return MyUtil::GetLocalizeTextWithKey("TalkDB/People_Talk_" + std::to_string(line));
    case TalkType::Player: return _CustomText;
  }
  return {};
}

bool AutoTalk::SayLine() {
  const std::string text = NextLine();
  if (text.empty()) return false;
  if (!_TalkObj) {
    LobbyMainUI* lobby = LobbyMainUI::Singleton.Get();
    _TalkObj = SimpleScript::MakeObjectWithParent(TalkUI::kPath,
                                                  lobby ? lobby->_EffectUI.Get() : MyUtil::GetMainUI());
    if (engine::GameObject* bubble = _TalkObj.Get())
      if (auto* follow = bubble->GetComponent<SetWorldPostionToUIScreenScript>()) {
        follow->AddPos = {0.0f, kBubbleRise, 0.0f};
        follow->SetTarget(_gameObject());
      }
  }
  engine::GameObject* bubble = _TalkObj.Get();
  if (!bubble) return false;
  bubble->SetActive(true);
  if (auto* talk = bubble->GetComponent<TalkUI>()) talk->SetText(text);
  return true;
}

engine::Routine AutoTalk::Talk() {
  _Time = Draws().Range(kMinWait, kMaxWait);
  // One time in five the first line comes at once.
  if (Draws().Range(0, 5) == 0) {
    co_await engine::NextFrame();
  } else {
    co_await engine::WaitSeconds(_Time);
  }
  for (;;) {
    // A Player talker with no custom text gets an empty line, and that ends the routine for good.
    if (!SayLine()) co_return;
    _Time = Draws().Range(kMinWait, kMaxWait);
    co_await engine::WaitSeconds(_Time);
  }
}

}  // namespace qv
