/*
 * Composes the text picture of the current scene and ties keys to its buttons and text entries.
 * Refresh rebuilds both lists from the UI roots, and the Find methods search those lists, so their
 * answers are as old as the last Refresh, less the entries whose object has since gone. Render
 * refreshes through BodyLines, then adds the map, the log and the line being written. A pointer
 * from a Find method points into a list and holds only until the next Refresh.
 */
#include "app/TextScreen.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/render/KeyShortcut.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"

namespace qv {
namespace {

constexpr std::size_t kLogLines = 3;

// The casts are needed because isspace is undefined for negative char values. A text of blanks
// only becomes empty.
std::string Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

// Several lines of a text, each on its own line of the screen.
void AddText(std::vector<std::string>& lines, const std::string& text, const std::string& indent) {
  // An empty last piece still counts as a line: "a\n" gives "a" and an empty line, and an empty
  // text gives one line.
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A carriage return left from "\r\n" would send the cursor back to the start of the line when
    // drawn.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(indent + line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// Lower-case key names as the player types them ("space", "escape", "w").
std::string ShortcutName(engine::KeyCode key) {
  std::string name(engine::Input::KeyName(key));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Line breaks in the caption become spaces so that a button takes one line. The shortcut is left
// out when the button is gone or has none.
std::string ButtonLine(const ScreenButton& b) {
  std::string caption = b.caption;
  std::replace(caption.begin(), caption.end(), '\n', ' ');
  std::string line = std::string("[") + b.key + "] " + caption;
  if (const engine::Button* button = b.button.Get())
    if (auto* shortcut = button->GetComponent<engine::KeyShortcut>())
      line += " (" + ShortcutName(shortcut->Key()) + ")";
  return line;
}

}  // namespace

// Joins the visible, non-blank labels with spaces in the order they are found, so labels "Buy" and
// "100" give "Buy 100".
std::string TextScreen::Caption(const engine::Button& button) {
  std::string caption;
  for (engine::Label* label : button.GetComponentsInChildren<engine::Label>()) {
    if (!label->IsVisible()) continue;
    std::string text = Trim(label->DisplayPlainText());
    if (text.empty()) continue;
    if (!caption.empty()) caption += " ";
    caption += text;
  }
  return caption.empty() ? button.Name() : caption;
}

// Assigns keys by position in the lists, so a button's key can change from one Refresh to the next
// as buttons come and go.
void TextScreen::Refresh() {
  buttons_.clear();
  fields_.clear();
  for (engine::UiRoot* root : engine::UiRoot::All()) {
    for (engine::Button* button : root->PressableButtons()) {
      auto* area = button->GetComponent<engine::HitArea>();
      // A button without a hit area cannot be tested against the screen and stays in the list.
      if (area && !root->IsOnScreen(area->Rect())) continue;
      ScreenButton entry;
      std::size_t index = buttons_.size();
      // Past the end of kButtonKeys an entry gets ' ', which FindByKey refuses; such a button can
      // still be found by caption or name.
      entry.key = index < kButtonKeys.size() ? kButtonKeys[index] : ' ';
      entry.button = button;
      entry.caption = Caption(*button);
      entry.path = engine::UiRoot::PathOf(button->GetGameObject());
      buttons_.push_back(std::move(entry));
    }
  }
  // A separate pass after all buttons, because the keys of the entries continue from the final
  // button count: with 10 buttons the first entry gets kButtonKeys[10], which is 'b'.
  for (engine::UiRoot* root : engine::UiRoot::All()) {
    for (engine::InputField* field : root->GetGameObject().GetComponentsInChildren<engine::InputField>()) {
      if (!field->Enabled()) continue;
      ScreenField entry;
      std::size_t index = buttons_.size() + fields_.size();
      entry.key = index < kButtonKeys.size() ? kButtonKeys[index] : ' ';
      entry.field = field;
      if (const engine::Label* label = field->label.Get()) entry.caption = Trim(label->DisplayPlainText());
      entry.path = engine::UiRoot::PathOf(field->GetGameObject());
      fields_.push_back(std::move(entry));
    }
  }
}

const ScreenField* TextScreen::FindFieldByKey(char key) const {
  // Every entry that got no key holds ' ', so a space cannot single one out.
  if (key == ' ') return nullptr;
  key = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
  for (const ScreenField& f : fields_)
    if (f.key == key && f.field.IsAlive()) return &f;
  return nullptr;
}

// Name, path and shown text rank equally: the first living entry in list order that matches on one
// of them wins.
const ScreenField* TextScreen::FindField(std::string_view text) const {
  for (const ScreenField& f : fields_)
    if (f.field.IsAlive() && (f.field->Name() == text || f.path == text || f.caption == text)) return &f;
  return nullptr;
}

const ScreenButton* TextScreen::FindByKey(char key) const {
  if (key == ' ') return nullptr;
  // The keys are stored in lower case, so an upper-case letter finds the same button.
  key = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
  for (const ScreenButton& b : buttons_)
    if (b.key == key && b.button.IsAlive()) return &b;
  return nullptr;
}

const ScreenButton* TextScreen::FindByCaption(std::string_view text) const {
  // Two passes let a caption anywhere in the list win over an object name: text "Start" finds a
  // later button captioned "Start" before an earlier one merely named so.
  for (const ScreenButton& b : buttons_)
    if (b.button.IsAlive() && b.caption == text) return &b;
  for (const ScreenButton& b : buttons_)
    if (b.button.IsAlive() && b.button->Name() == text) return &b;
  return nullptr;
}

// Keeps the newest kLogLines lines and drops the oldest first.
void TextScreen::AddLogLine(std::string line) {
  log_.push_back(std::move(line));
  while (log_.size() > kLogLines) log_.pop_front();
}

std::vector<std::string> TextScreen::BodyLines() {
  // Refreshing first makes the printed keys the same ones that FindByKey and FindFieldByKey answer
  // to afterwards.
  Refresh();
  std::vector<std::string> lines;
  // Buttons already written. A button usually owns several widgets, and only the first one met
  // writes its line.
  std::set<const engine::Button*> shown;
  auto entryOf = [&](const engine::Button* button) -> const ScreenButton* {
    for (const ScreenButton& b : buttons_)
      if (b.button.Get() == button) return &b;
    return nullptr;
  };
  // Back to front, as the UI draws them; a button shows where its first widget is drawn.
  for (engine::Widget* widget : engine::UiEventSystem::Get().VisibleWidgets(nullptr)) {
    // Slid off the screen (a closed drawer, a banner waiting to come in): not shown.
    engine::UiRoot* root = widget->GetRoot();
    if (root && !root->IsOnScreen(widget->Rect())) continue;
    const engine::Button* owner = widget->GetComponentInParent<engine::Button>();
    // A widget whose button is not in the list, for example because it cannot be pressed now,
    // falls through, so its label is shown as plain text without a key.
    if (const ScreenButton* entry = owner ? entryOf(owner) : nullptr) {
      if (shown.insert(owner).second) lines.push_back(ButtonLine(*entry));
      continue;
    }
    auto* label = dynamic_cast<engine::Label*>(widget);
    if (!label) continue;
    std::string text = Trim(label->DisplayPlainText());
    if (!text.empty()) AddText(lines, text, "");
  }
  // Listed buttons that no visible widget led to are added here, so that each listed button has a
  // line with its key.
  for (const ScreenButton& b : buttons_)
    if (!shown.count(b.button.Get())) lines.push_back(ButtonLine(b));
  for (const ScreenField& f : fields_)
    lines.push_back(std::string("[") + f.key +
                    "] write: " + (f.caption.empty() ? f.field->Name() : f.caption));
  return lines;
}

std::string TextScreen::Render() {
  std::vector<std::string> lines;
  std::string music = engine::Audio::CurrentMusic();
  std::string header =
      "== " + engine::SceneManager::GetActiveScene().Name() + " ==   music: " + (music.empty() ? "-" : music);
  std::string sounds;
  for (const engine::PlayingSound& sound : engine::Audio::Playing()) {
    // Only one-shot sounds are named; the music already has its own place in the header.
    if (!sound.oneShot) continue;
    sounds += (sounds.empty() ? "" : ", ") + sound.clip;
  }
  if (!sounds.empty()) header += "   sound: " + sounds;
  lines.push_back(header);
  for (std::string& line : BodyLines()) lines.push_back(std::move(line));
  std::vector<std::string> map = map_.Render();
  // World texts are shown only together with a map, so a scene without active symbols lists none.
  if (!map.empty()) {
    lines.push_back("");
    for (std::string& line : map) lines.push_back(std::move(line));
    for (const std::string& text : MapView::WorldTexts()) lines.push_back("  \"" + text + "\"");
  }
  if (!log_.empty()) {
    lines.push_back("");
    for (const std::string& line : log_) lines.push_back("log: " + line);
  }
  if (!writing_.empty()) {
    lines.push_back("");
    lines.push_back(writing_);
  }
  lines.push_back("");
  lines.push_back("keys: [x] press a button   W/A/S/D move   space attack   Esc back   q quit");
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

}  // namespace qv
