#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Label;
class ProgressBar;
}  // namespace engine

namespace qv {

class ItemListUI;

// The lobby panel of the active character: name, level and experience, equipment and worn
// skin, stat sheet, model, nickname and play time, with the ways to the item picker, the
// level table, the skins, the character shop and the comment. Saves the record whenever it goes.
class MyCharUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/MyCharUI/MyCharUI";
  static constexpr std::string_view kSkinUIPath = "UI/Lobby/MyCharUI/SkinUI";
  static constexpr std::string_view kCharShopPath = "UI/Lobby/Shop/CharShopUI";
  static constexpr std::string_view kCommentPath = "UI/Lobby/SetCommentUI";

  engine::Ref<engine::GameObject> _DetailUI;
  engine::Ref<engine::Label> _CharNameLabel;
  engine::Ref<engine::Label> _LevelLabel;
  engine::Ref<engine::ProgressBar> _ExpProgress;
  engine::Ref<engine::Label> _ExpPercentLabel;
  engine::Ref<engine::GameObject> _UpExpValue;
  engine::Ref<engine::Label> _CurrentExp;
  engine::Ref<engine::GameObject> _CharPos;
  engine::Ref<engine::GameObject> _EquipItemUI;
  engine::Ref<ItemListUI> _ItemListUI;
  engine::Ref<engine::GameObject> _LevelUpInfoUI;
  engine::Ref<engine::GameObject> _ActionPointUI;
  engine::Ref<engine::Label> _NickLabel;
  engine::Ref<engine::GameObject> _CharStatUI;
  engine::Ref<engine::Label> _PlayTimeLabel;
  engine::Ref<engine::GameObject> _CommentUIEffect;

  void Start() override;
  void OnDestroy() override;

  void ReloadMyCharUI();

  // The pressed slot's object name is the item kind it lists.
  void ShowItemList(engine::GameObject* slot);
  void ShowLevelUpInfoUI();
  void CloseLevelUpInfoUI();
  void ShowSkinUI();
  void TouchChangeCharBtn();
  void ShowSetCommentUI();
  void Close();

  // Hours and the minutes left of a count of minutes; a count that does not read is 0.
  static std::string PlayTimeText(std::string_view minutes);
  // Every character's cap raised to the default cap at least.
  static void RaiseLevelCaps();

  static void RegisterTemplates();

 private:
  // False when an entry whose item is gone was dropped and the panel closed.
  bool ShowEquipItems();
  void ShowCharInfo();
  void ShowCharModel();
  void ShowCharStat();

  bool closing_ = false;
};

}  // namespace qv
