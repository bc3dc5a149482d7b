#pragma once

#include <string>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/Color.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// The story screen ("UI/Lobby/Story_UI"): a dialogue between two portraits, one localised line
// per touch. A line reads "left code/right code/speaker/text".
class StoryUI : public MyClass {
 public:
  static constexpr const char* kPath = "UI/Lobby/Story_UI";
  // The speakers a story may show; each is a child of both sides' "Panel/CharObj".
  static const std::vector<std::string>& CharCodes();

  engine::Ref<engine::GameObject> _LeftChar;
  engine::Ref<engine::GameObject> _RightChar;
  engine::Ref<engine::GameObject> _LeftArrow;
  engine::Ref<engine::GameObject> _RightArrow;
  engine::Ref<engine::GameObject> _ShoutEffect;
  engine::Ref<engine::Label> _TextLabel;
  engine::Color _NonHighlightColor{0.45f, 0.45f, 0.45f, 1.0f};
  std::string _BaseStoryCode;
  int _CurrentIndex = 1;

  void SetStoryCode(const std::string& StoryCode);
  void TouchBtn();

  // "Story_" removed, the first three "_" parts: every map of a stage shares its story. Empty
  // when the code has fewer than three parts.
  static std::string BaseCode(const std::string& StoryCode);
  // The four "/" fields of a line; empty when there are fewer.
  static std::vector<std::string> Fields(const std::string& line);
  // Tags and colour words applied; shake, shout and effects are the screen's.
  std::string ApplyTags(std::string text);

  static void RegisterTemplates();

 private:
  // False (the story ended, with a log line for a malformed one) when the line cannot show.
  bool ShowLine();
  void ShowSide(engine::GameObject* side, const std::string& code);
  void Tint(engine::GameObject* side, engine::Color color);
  void Replay(engine::GameObject* side);
  void End();
};

}  // namespace qv
