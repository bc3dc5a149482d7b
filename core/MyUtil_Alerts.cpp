/*
 * Looks up display text by localization key, fills its placeholders, and puts alert boxes under
 * the main UI root. The alert overloads end in one local helper, which makes the box object and
 * hands the finished text to its AlertUI component. A missing text is treated in two ways: the
 * text lookups return the key with a note attached, while an alert without a value is shown empty
 * and logged.
 */
#include "core/AlertUI.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Localization.h"

namespace qv {

namespace {

// A key with this mark anywhere in it is shown as literal text, without a table lookup.
constexpr std::string_view kTestMark = "TEST_";

struct Placeholder {
  std::string_view mark;
  std::string_view value;
};

// Each placeholder replaced where it stands in the text; an inserted value is not read again,
// so a value that itself holds "{0}" or "{1}" shows as it is.
std::string ReplacePlaceholders(std::string_view text, std::initializer_list<Placeholder> marks) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    // The first mark that matches wins, so order matters if one mark begins another. Marks must
    // not be empty, since an empty one would match without moving i forward.
    for (const Placeholder& p : marks) {
      if (text.substr(i, p.mark.size()) == p.mark) {
        out += p.value;
        i += p.mark.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// Works in one pass, so pieces that join after a removal are not looked at again: "TETEST_ST_"
// without "TEST_" leaves "TEST_".
std::string RemoveAll(std::string_view text, std::string_view part) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.substr(i, part.size()) == part) {
      i += part.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

void ShowAlert(AlertType type, std::string_view key, std::string message) {
  engine::GameObject* root = MyUtil::GetMainUI();
  if (!root) {
    engine::Log::Error("ShowAlertWithLocalizeKey: no UI root in this scene; the alert \"" + std::string(key) +
                       "\" is not shown");
    return;
  }
  engine::GameObject* made = nullptr;
  // Only the auto-hide kind replaces its predecessor; other alerts can stack up under the root.
  if (type == AlertType::AutoHide) {
    for (engine::Transform* child : root->GetTransform().Children()) {
      if (child->GetGameObject().Name() == AlertUI::kAutoHideName) {
        engine::Destroy(&child->GetGameObject());
        break;
      }
    }
    made = SimpleScript::MakeObjectWithParent(AlertUI::kAutoHidePath, root);
    // The loop above finds the earlier box by this same name, so the two must stay in step.
    if (made) made->SetName(std::string(AlertUI::kAutoHideName));
  } else {
    made = SimpleScript::MakeObjectWithParent(AlertUI::kAlertPath, root);
  }
  if (!made) return;
  if (AlertUI* alert = made->GetComponent<AlertUI>()) alert->ShowText(type, std::move(message));
  else engine::Log::Error("ShowAlertWithLocalizeKey: " + made->Name() + " has no AlertUI");
}

}  // namespace

bool MyUtil::CheckLocalizeText(std::string_view key) { return engine::Localization::Has(key); }

std::string MyUtil::GetLocalizeTextWithKey(std::string_view key) {
  std::string text = engine::Localization::Get(key);
  if (!text.empty()) return text;
  std::string note = std::string(key) + std::string(kMissingKeyNote);
  engine::Log::Warning(note);
  return note;
}

// Either spelling of the placeholder takes the same value, and a text may use both.
std::string MyUtil::GetLocalizeTextWithKey(std::string_view key, std::string_view value) {
  return ReplacePlaceholders(GetLocalizeTextWithKey(key), {{"{value}", value}, {"{0}", value}});
}

std::string MyUtil::GetLocalizeTextWithKey(std::string_view key, std::string_view value1,
                                           std::string_view value2) {
  return ReplacePlaceholders(GetLocalizeTextWithKey(key), {{"{0}", value1}, {"{1}", value2}});
}

int MyUtil::GetTalkDBCount(std::string_view talkCode) {
  int n = 1;
  while (CheckLocalizeText("TalkDB/" + std::string(talkCode) + std::to_string(n))) ++n;
  return n - 1;
}

void MyUtil::ShowAlertWithLocalizeKey(AlertType type, std::string_view key) {
  std::string message;
  if (key.find(kTestMark) != std::string_view::npos) {
    message = RemoveAll(key, kTestMark);
  } else {
    message = engine::Localization::Get(key);
    // The player sees an empty box; the missing text is a content fault for the log.
    if (message.empty())
      engine::Log::Warning("ShowAlertWithLocalizeKey: no text for the key \"" + std::string(key) + "\"");
  }
  ShowAlert(type, key, std::move(message));
}

void MyUtil::ShowAlertWithLocalizeKey(std::string_view key) {
  ShowAlertWithLocalizeKey(AlertType::Normal, key);
}

// Unlike the overload without a value, this one does not treat the test mark specially, and a
// missing text shows as the key with its note.
void MyUtil::ShowAlertWithLocalizeKey(AlertType type, std::string_view key, std::string_view value) {
  ShowAlert(type, key, GetLocalizeTextWithKey(key, value));
}

}  // namespace qv
