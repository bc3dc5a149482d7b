/*
 * Shows one character's illustration out of a set built in advance. The template creates a hidden
 * child per illustrated code, and SetCharCode switches on the child whose name equals the
 * requested code, then sets the tint and the mark by ownership. It can be called again on the same
 * viewer, since each call resets what the last one left.
 */
#include "stages/IllustUI.h"

#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "shops/CharData.h"

namespace qv {

namespace {

constexpr int kDepth = 60;
const engine::Color kNotOwned{0.5f, 0.5f, 0.5f, 1.0f};

// Compares base codes and skips null entries; with no UserMgr every character counts as not owned.
bool Owned(const std::string& code) {
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return false;
  for (const auto& character : owner->_QVUserData._CharList)
    if (character && character->_CharBaseCode == code) return true;
  return false;
}

}  // namespace

void IllustUI::SetCharCode(const std::string& CharCode) {
  _CharCode = CharCode;
  engine::GameObject* picture = nullptr;
  if (engine::GameObject* list = _CharList.Get())
    for (engine::Transform* child : list->GetTransform().Children()) {
      // Every child is switched off, the match included, so the previous picture cannot stay
      // visible; the match is switched on further down.
      child->GetGameObject().SetActive(false);
      if (child->GetGameObject().Name() == CharCode) picture = &child->GetGameObject();
    }
  // Hidden before the early return, so a character without a picture does not keep the mark of the
  // one shown before.
  if (_NoHave) _NoHave->SetActive(false);
  if (!picture) {
    if (_NoIllust) _NoIllust->SetActive(true);
    if (_NameLabel) _NameLabel->GetGameObject().SetActive(false);
    return;
  }
  if (_NoIllust) _NoIllust->SetActive(false);
  picture->SetActive(true);
  if (_NameLabel) {
    _NameLabel->GetGameObject().SetActive(true);
    _NameLabel->SetText(MyUtil::GetLocalizeTextWithKey("Name_" + CharCode));
  }
  auto* sprite = picture->GetComponent<engine::Sprite>();
  // Undoes the grey an earlier call may have left on this sprite, for example when the character
  // has been acquired since.
  if (sprite) sprite->SetColor(engine::Color::White());
  if (Owned(CharCode)) return;
  if (sprite) sprite->SetColor(kNotOwned);
  if (_NoHave) _NoHave->SetActive(true);
}

void IllustUI::DestroyUI() { engine::Destroy(&_gameObject()); }

void IllustUI::RegisterTemplates() {
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = TemplateParts::Screen("IllustUI", kDepth);
    IllustUI& viewer = root.AddComponent<IllustUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& list = engine::GameObject::Create("CharList", &root);
    // The code serves as the child's name, which is what SetCharCode compares, so renaming a child
    // makes its character fall back to the no-illustration text.
    for (const char* code : kIllustrated)
      TemplateParts::Picture(list, code, std::string("Illust_") + code, 1, {480, 600})
          .GetGameObject()
          .SetActive(false);
    viewer._CharList = &list;
    viewer._NameLabel = &TemplateParts::Text(root, "Name", "", 2, {0, -300}, {400, 50});
    viewer._NoIllust =
        &TemplateParts::Text(root, "NoIllust", MyUtil::GetLocalizeTextWithKey("Illust_NoIllust_01"), 2, {},
                             {400, 50})
             .GetGameObject();
    viewer._NoIllust->SetActive(false);
    viewer._NoHave = &TemplateParts::Text(root, "NoHave", MyUtil::GetLocalizeTextWithKey("Illust_NoHave_01"),
                                          3, {0, 250}, {300, 50})
                          .GetGameObject();
    viewer._NoHave->SetActive(false);
    TemplateParts::CaptionButton(root, "CloseBtn", "Illust_Close_01", 3, {380, 300})
        .onClick.Add(&viewer, &IllustUI::DestroyUI);
    return &root;
  });
}

}  // namespace qv
