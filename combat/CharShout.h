#pragma once

#include <string>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class TextMesh;
}  // namespace engine

namespace qv {

// A shout bubble over a character: a main text with copies drawn around it as its outline.
class CharShout : public MyClass {
 public:
  engine::Ref<engine::TextMesh> _MainText;
  std::vector<engine::Ref<engine::TextMesh>> _StrokeTextList;
  bool _SetStroke = false;

  // The outline takes the main text once, at the first start.
  void Start() override;
  // The main text only; the outline keeps what it took at the start.
  void SetText(std::string Text);

  // The bubble's parts under `shout`: "Text" over four outline copies, all showing `text`.
  static CharShout& Build(engine::GameObject& shout, const std::string& text);
};

}  // namespace qv
