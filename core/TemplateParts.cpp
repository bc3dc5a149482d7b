#include "core/TemplateParts.h"

#include "core/MyUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"

namespace qv {

namespace {
// Far larger than any screen in virtual pixels.
constexpr engine::Vector2 kWholeScreen{4000, 4000};
}  // namespace

engine::GameObject& TemplateParts::Screen(std::string name, int panelDepth) {
  engine::GameObject& root = engine::GameObject::Create(std::move(name));
  root.AddComponent<engine::Panel>().SetDepth(panelDepth);
  return root;
}

engine::Label& TemplateParts::Text(engine::GameObject& parent, std::string name, std::string text, int depth,
                                   engine::Vector2 at, engine::Vector2 size) {
  engine::GameObject& object = engine::GameObject::Create(std::move(name), &parent);
  object.GetTransform().SetLocalPosition(at);
  auto& label = object.AddComponent<engine::Label>();
  label.SetText(std::move(text));
  label.SetDepth(depth);
  label.SetSize(size);
  return label;
}

engine::Sprite& TemplateParts::Picture(engine::GameObject& parent, std::string name, std::string spriteName,
                                       int depth, engine::Vector2 size, engine::Color color) {
  engine::GameObject& object = engine::GameObject::Create(std::move(name), &parent);
  auto& sprite = object.AddComponent<engine::Sprite>();
  sprite.SetSpriteName(std::move(spriteName));
  sprite.SetDepth(depth);
  sprite.SetSize(size);
  sprite.SetColor(color);
  return sprite;
}

engine::GameObject& TemplateParts::Backdrop(engine::GameObject& parent, int depth) {
  engine::Sprite& dim = Picture(parent, "BG", "Black_BG", depth, kWholeScreen, engine::Color(0, 0, 0, 0.5f));
  dim.GetGameObject().AddComponent<engine::HitArea>();
  return dim.GetGameObject();
}

engine::Button& TemplateParts::CaptionButton(engine::GameObject& parent, std::string name,
                                             std::string_view captionKey, int depth, engine::Vector2 at) {
  engine::Sprite& face = Picture(parent, std::move(name), "Button_01", depth, {200, 72});
  engine::GameObject& object = face.GetGameObject();
  object.GetTransform().SetLocalPosition(at);
  auto& button = object.AddComponent<engine::Button>();
  Text(object, "Label", MyUtil::GetLocalizeTextWithKey(captionKey), depth + 1, {}, {190, 60});
  return button;
}

}  // namespace qv
