/*
 * Outlines a text by setting four black copies, each shifted by 0.02, around it.
 */
#include "combat/CharShout.h"

#include "engine/render/TextMesh.h"

namespace qv {

void CharShout::Start() {
  if (_SetStroke) return;
  // Set before the main text is checked, so a bubble started without one is not outlined by a
  // later Start.
  _SetStroke = true;
  if (!_MainText) return;
  for (const engine::Ref<engine::TextMesh>& stroke : _StrokeTextList)
    if (stroke) stroke->SetText(_MainText->Text());
}

void CharShout::SetText(std::string Text) {
  if (_MainText) _MainText->SetText(std::move(Text));
}

CharShout& CharShout::Build(engine::GameObject& shout, const std::string& text) {
  CharShout& bubble = shout.AddComponent<CharShout>();
  static constexpr float kOffsets[4][2] = {{-0.02f, 0.0f}, {0.02f, 0.0f}, {0.0f, -0.02f}, {0.0f, 0.02f}};
  for (int i = 0; i < 4; ++i) {
    // The copies are made empty and get their text in Start, so a SetText call before that still
    // reaches the outline.
    engine::GameObject& stroke = engine::GameObject::Create("Stroke_" + std::to_string(i + 1), &shout);
    stroke.GetTransform().SetLocalPosition({kOffsets[i][0], kOffsets[i][1], 0.0f});
    engine::TextMesh& mesh = stroke.AddComponent<engine::TextMesh>();
    mesh.SetColor(engine::Color::Black());
    bubble._StrokeTextList.emplace_back(&mesh);
  }
  engine::GameObject& main = engine::GameObject::Create("Text", &shout);
  engine::TextMesh& mesh = main.AddComponent<engine::TextMesh>();
  mesh.SetText(text);
  bubble._MainText = &mesh;
  return bubble;
}

}  // namespace qv
