#pragma once

#include <string>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// The character shop's illustration viewer ("UI/Lobby/IllustUI"): a character's full picture
// and name, greyed with a mark when the player does not own that character.
class IllustUI : public MyClass {
 public:
  static constexpr const char* kPath = "UI/Lobby/IllustUI";
  // The characters with a picture; each shows the name of "Name_" + code.
  static constexpr const char* kIllustrated[] = {"Char_01", "Char_02", "Char_03", "Char_04", "Char_05"};

  // One child per character base code, holding its picture.
  engine::Ref<engine::GameObject> _CharList;
  engine::Ref<engine::Label> _NameLabel;
  engine::Ref<engine::GameObject> _NoIllust;
  engine::Ref<engine::GameObject> _NoHave;
  std::string _CharCode;

  void SetCharCode(const std::string& CharCode);
  void DestroyUI();

  static void RegisterTemplates();
};

}  // namespace qv
