/*
 * Feeds the engine from two hooks, one before the game's input phase and one at draw time. The
 * input hook advances the clock, lets go of expired holds, moves a running drag one stage, reads
 * the terminal and then gives the script its turn; the draw hook renders the text screen. Typed
 * keys and script steps go through the same methods, so they share one table of held keys and one
 * drag slot. Holds and script waits are measured against the same sum of frame times, so they
 * advance only while frames run.
 */
#include "app/FrontEnd.h"

#include <algorithm>
#include <cctype>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/KeyShortcut.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"

namespace qv {
namespace {

using engine::KeyCode;

// A held shortcut touches with id 1000 plus its key code, so two keys held together are two
// separate fingers. The drag's id sits just below that range.
constexpr int kFirstShortcutTouch = 1000;
constexpr int kDragTouch = 999;

// The pressable button that a key holds, when one carries that shortcut.
engine::Button* ShortcutButton(KeyCode key) {
  // The first match in root order wins when several buttons carry the same key.
  for (engine::UiRoot* root : engine::UiRoot::All())
    for (engine::Button* button : root->PressableButtons()) {
      auto* shortcut = button->GetComponent<engine::KeyShortcut>();
      if (shortcut && shortcut->Enabled() && shortcut->Key() == key) return button;
    }
  return nullptr;
}

// The centre of an object's touch area in screen pixels.
engine::Vector2 TouchPointOf(engine::GameObject& object) {
  engine::UiRoot* root = object.GetComponentInParent<engine::UiRoot>();
  engine::UiRect rect;
  // A HitArea takes precedence over the widget's own rectangle, because it is what receives the
  // touch. With neither, the default rectangle's centre is used.
  if (auto* area = object.GetComponent<engine::HitArea>()) rect = area->Rect();
  else if (auto* widget = object.GetComponent<engine::Widget>()) rect = widget->Rect();
  engine::Vector2 centre = rect.Center();
  // Without a root there is nothing to convert with, so the local centre is returned as it is.
  if (!root) return centre;
  engine::Vector3 screen = root->LocalToScreen({centre.x, centre.y, 0.0f});
  return {screen.x, screen.y};
}

KeyCode LetterKey(char c) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of UTF-8 text can be where char is signed.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  switch (c) {
    case 'w': return KeyCode::W;
    case 'a': return KeyCode::A;
    case 's': return KeyCode::S;
    case 'd': return KeyCode::D;
    case ' ': return KeyCode::Space;
    // None tells Type() that the character is not a held key and may belong to a button or a text
    // entry.
    default: return KeyCode::None;
  }
}

// The game steers by W/A/S/D; the arrows steer the same way.
KeyCode ArrowAsLetter(KeyCode key) {
  switch (key) {
    case KeyCode::UpArrow: return KeyCode::W;
    case KeyCode::LeftArrow: return KeyCode::A;
    case KeyCode::DownArrow: return KeyCode::S;
    case KeyCode::RightArrow: return KeyCode::D;
    default: return KeyCode::None;
  }
}

}  // namespace

FrontEnd::FrontEnd(engine::Engine& engine, bool draw) : engine_(engine), draw_(draw) {
  // Ours runs first, so what it queues reaches the game in this frame's input phase.
  engine::Input::ScreenWidth();
  inputHook_ = engine_.AddInputHook([this] { OnInput(); }, -100);
  drawHook_ = engine_.AddDrawHook([this] { OnDraw(); });
  // Without drawing, or without a usable terminal, terminal_ stays null and OnInput reads no keys.
  if (draw_ && Terminal::Available()) {
    terminal_ = std::make_unique<Terminal>();
    int columns = 0;
    int rows = 0;
    Terminal::Size(columns, rows);
    MapView& map = screen_.Map();
    // Keeps two columns spare and at least 20 for the map: a 10-column terminal gives 8, raised to
    // 20. The map's preset width is the upper bound and must not be below 20, since std::clamp
    // needs ordered bounds.
    map.columns = std::clamp(columns - 2, 20, map.columns);
    // The screen shows the last warnings instead of letting them scroll over it.
    engine::Log::SetSink([this](const engine::LogLine& line) {
      if (line.level != engine::LogLevel::Info)
        screen_.AddLogLine(std::string(engine::Log::LevelName(line.level)) + ": " + line.text);
    });
  }
}

// Both hooks and the log sink capture this, so they have to be gone before the members are
// destroyed.
FrontEnd::~FrontEnd() {
  engine_.RemoveHook(inputHook_);
  engine_.RemoveHook(drawHook_);
  // The sink was set only along with the terminal, so a front end without one leaves the current
  // sink alone.
  if (terminal_) engine::Log::SetSink({});
}

void FrontEnd::SetScript(InputScript script) {
  script_ = std::move(script);
  step_ = 0;
  // The first step takes its start time from the frame in which it first runs, not from this call.
  stepBegun_ = false;
  scriptFailed_ = false;
}

// A failed script stays on its failing step and so is not done; a quit step jumps to the end and
// is.
bool FrontEnd::ScriptDone() const { return script_ && step_ >= script_->Steps().size(); }

std::string FrontEnd::Screen() {
  // Before the first draw there is no stored text, so the screen is rendered on demand.
  if (draw_ && !lastDrawn_.empty()) return lastDrawn_;
  return screen_.Render();
}

void FrontEnd::OnInput() {
  // Unscaled time keeps holds and script waits at their length when the game slows or pauses its
  // own time.
  now_ += engine::Time::unscaledDeltaTime;
  ReleaseDueHolds();
  // Runs before the script, so a drag that ends here completes its script step in this same frame,
  // and one the script begins gets its touch down in the next.
  StepDrag();
  if (terminal_)
    for (const TypedKey& key : DecodeKeys(terminal_->ReadAvailable())) Type(key);
  RunScript();
}

void FrontEnd::OnDraw() {
  if (!draw_) return;
  std::string text = screen_.Render();
  // An unchanged screen is not sent to the terminal again.
  if (text == lastDrawn_) return;
  lastDrawn_ = text;
  if (terminal_) terminal_->Draw(text);
}

void FrontEnd::ReleaseDueHolds() {
  for (auto it = holds_.begin(); it != holds_.end();) {
    // The small tolerance absorbs rounding in the summed frame times. Ten double additions of 0.1
    // come to slightly less than 1.0, and without it a one-second hold would last a frame longer.
    if (it->second.releaseAt > now_ + 1e-9) {
      ++it;
      continue;
    }
    engine::Input::ReleaseKey(it->first);
    // A touchId of -1 means that no button was touched when the hold began.
    if (it->second.touchId >= 0) engine::Input::TouchUp(it->second.touchId);
    // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
    it = holds_.erase(it);
  }
}

void FrontEnd::HoldKey(KeyCode key, double seconds) {
  auto found = holds_.find(key);
  if (found != holds_.end()) {
    // A repeat can lengthen a hold but not shorten it. After a first press at 0 the release is due
    // at 0.6; a repeat at 0.2 asks for 0.35 and changes nothing, one at 0.5 moves it to 0.65.
    found->second.releaseAt = std::max(found->second.releaseAt, now_ + seconds);
    return;
  }
  Hold hold;
  hold.releaseAt = now_ + seconds;
  engine::Input::HoldKey(key);
  // The button is looked up only when the hold begins. The touch is later lifted by its stored id,
  // so the release doesn't depend on the button still being there.
  if (engine::Button* button = ShortcutButton(key)) {
    hold.touchId = kFirstShortcutTouch + static_cast<int>(key);
    engine::Input::TouchDown(hold.touchId, TouchPointOf(button->GetGameObject()));
  }
  holds_.emplace(key, hold);
}

void FrontEnd::TapKey(KeyCode key) {
  // The button is pressed by its path and the key is tapped as well, so code listening for either
  // one gets the input.
  if (engine::Button* button = ShortcutButton(key)) {
    engine::Input::PressButton(engine::UiRoot::PathOf(button->GetGameObject()));
  }
  engine::Input::TapKey(key);
}

bool FrontEnd::Press(const ScreenButton& entry) {
  // The entry refers to the button without guaranteeing that it still exists.
  engine::Button* button = entry.button.Get();
  if (!button) return false;
  // A tap where the player would touch it; a button that its own spot does not reach (inside a
  // clipped list, under a child's own hit area) is pressed by its path instead.
  engine::Vector2 point = TouchPointOf(button->GetGameObject());
  if (engine::UiEventSystem::Get().HitTest(point) == &button->GetGameObject()) {
    engine::Input::Tap(point);
    return true;
  }
  return engine::Input::PressButton(entry.path);
}

bool FrontEnd::PressButton(const std::string& which) {
  // The list is rebuilt first so that the lookup sees the buttons shown now. The script relies on
  // this when it retries a press in later frames.
  screen_.Refresh();
  // A caption match settles the call: its result is returned even when false, and paths are not
  // tried.
  if (const ScreenButton* b = screen_.FindByCaption(which)) return Press(*b);
  for (const ScreenButton& b : screen_.Buttons())
    if (b.path == which) return Press(b);
  // Any other touchable object by its path (a close-on-touch backdrop...).
  engine::GameObject* object = engine::GameObject::Find(which);
  if (object && engine::UiEventSystem::IsPressable(*object)) return engine::Input::PressButton(which);
  return false;
}

std::optional<engine::Vector2> FrontEnd::ScreenPointOf(const std::string& which) {
  screen_.Refresh();
  engine::GameObject* object = nullptr;
  // The reference is tested before it is followed; a dead button falls back to the search by path.
  if (const ScreenButton* b = screen_.FindByCaption(which); b && b->button.IsAlive()) {
    object = &b->button->GetGameObject();
  } else {
    object = engine::GameObject::Find(which);
  }
  if (object == nullptr || !object->ActiveInHierarchy() || !engine::UiEventSystem::IsPressable(*object))
    return std::nullopt;
  return TouchPointOf(*object);
}

bool FrontEnd::BeginDrag(const std::string& from, const std::string& to) {
  // Drags share one touch id, so a second one has to wait until the first has lifted its finger.
  if (drag_) return false;
  // Both points are fixed here; an object that moves during the drag is not followed.
  const std::optional<engine::Vector2> start = ScreenPointOf(from);
  const std::optional<engine::Vector2> end = ScreenPointOf(to);
  if (!start || !end) return false;
  // No touch is sent yet; StepDrag() sends the first one on its next call.
  drag_ = Drag{*start, *end, 0};
  return true;
}

void FrontEnd::StepDrag() {
  if (!drag_) return;
  Drag& drag = *drag_;
  // One stage runs per frame. From (100,200) to (300,400) the finger goes down at (100,200), moves
  // to (200,300), then to (300,400), and lifts in the fourth frame.
  switch (drag.stage++) {
    case 0: engine::Input::TouchDown(kDragTouch, drag.from); break;
    case 1: engine::Input::TouchMove(kDragTouch, (drag.from + drag.to) * 0.5f); break;
    case 2: engine::Input::TouchMove(kDragTouch, drag.to); break;
    default:
      engine::Input::TouchUp(kDragTouch);
      // This ends the lifetime of the object that the local reference names, so the reference must
      // not be used afterwards.
      drag_.reset();
      break;
  }
}

bool FrontEnd::WriteText(const std::string& field, const std::string& text) {
  screen_.Refresh();
  const ScreenField* entry = screen_.FindField(field);
  return entry && engine::Input::EnterText(entry->path, text);
}

void FrontEnd::Type(const TypedKey& key) {
  // Pending text keeps this mode on even if its field has gone; WriteKey() then drops the text and
  // uses up this key.
  if (writingTo_.IsAlive() || !written_.empty()) {
    WriteKey(key);
    return;
  }
  // A zero character marks a key without text, such as an arrow or Escape.
  if (key.character == 0) {
    if (key.special == KeyCode::Escape) {
      TapKey(KeyCode::Escape);
    } else if (KeyCode held = ArrowAsLetter(key.special); held != KeyCode::None) {
      // A key already in holds_ counts as a repeat and gets the short extension. An arrow and its
      // letter share one entry, so either can prolong the other.
      HoldKey(held, holds_.count(held) ? kRepeatHoldSeconds : kFirstHoldSeconds);
    }
    return;
  }
  char c = key.character;
  // Tested before the button lookup, as are the held letters and space below, so a button or text
  // entry assigned one of these characters can't be reached by typing it.
  if (c == 'q' || c == 'Q') {
    engine_.RequestQuit();
    return;
  }
  if (KeyCode held = LetterKey(c); held != KeyCode::None) {
    HoldKey(held, holds_.count(held) ? kRepeatHoldSeconds : kFirstHoldSeconds);
    return;
  }
  screen_.Refresh();
  // A button takes precedence over a text entry that has the same key.
  if (const ScreenButton* b = screen_.FindByKey(c)) {
    Press(*b);
  } else if (const ScreenField* f = screen_.FindFieldByKey(c)) {
    writingTo_ = f->field;
    written_.clear();
    screen_.SetWriting("writing: _   (Enter done, Esc cancel)");
  }
}

void FrontEnd::WriteKey(const TypedKey& key) {
  engine::InputField* field = writingTo_.Get();
  // Either line-ending character counts as Enter, as terminals differ in which one they send.
  const bool enter = key.character == '\r' || key.character == '\n';
  if (!field || key.special == KeyCode::Escape || enter) {
    // Only Enter on a living field submits. Escape, or a field that has gone, discards the text.
    if (field && enter) engine::Input::EnterText(engine::UiRoot::PathOf(field->GetGameObject()), written_);
    // Clearing both the field and the text is what returns Type() to normal keys.
    writingTo_ = nullptr;
    written_.clear();
    screen_.SetWriting("");
    return;
  }
  // Terminals send either DEL or BS for the backspace key, so both are taken.
  if (key.character == '\x7f' || key.character == '\b') {
    // One whole character back, however many bytes it took.
    while (!written_.empty() && (static_cast<unsigned char>(written_.back()) & 0xC0) == 0x80)
      written_.pop_back();
    // Removes the lead byte or a plain ASCII character. For "é", bytes C3 A9, the loop above drops
    // A9 and this line drops C3.
    if (!written_.empty()) written_.pop_back();
  } else if (key.character != 0) {
    // UTF-8 text arrives a byte at a time and is joined here; keys with a zero character add
    // nothing.
    written_ += key.character;
  }
  screen_.SetWriting("writing: " + written_ + "_   (Enter done, Esc cancel)");
}

void FrontEnd::RunScript() {
  if (!script_ || scriptFailed_) return;
  const auto& steps = script_->Steps();
  // Only a finished wait lets the loop go on to another step within one frame.
  while (step_ < steps.size()) {
    const ScriptStep& step = steps[step_];
    // Remembered before the flag is set, so that a step spanning several frames does its one-time
    // work once.
    bool first = !stepBegun_;
    if (first) {
      stepBegun_ = true;
      stepStarted_ = now_;
    }
    double elapsed = now_ - stepStarted_;
    bool done = true;
    switch (step.kind) {
      // "wait 0" is done at once, and the next step runs in the same frame.
      case ScriptStep::Kind::Wait: done = elapsed + 1e-9 >= step.seconds; break;
      case ScriptStep::Kind::Press:
        // Tried again each frame until it works or the time limit passes, so a script may name a
        // button that has yet to appear.
        if (!PressButton(step.text)) {
          if (elapsed + 1e-9 < kPressWaitSeconds) {
            done = false;
          } else {
            engine::Log::Error("script line " + std::to_string(step.line) + ": no button " + step.text +
                               " to press");
            scriptFailed_ = true;
            engine_.RequestQuit();
            return;
          }
        }
        break;
      case ScriptStep::Kind::Hold:
        // The next step comes once the key is let go.
        if (first) HoldKey(step.key, step.seconds);
        // Uses the same clock and tolerance as ReleaseDueHolds(), which has already run this
        // frame.
        done = elapsed + 1e-9 >= step.seconds;
        break;
      case ScriptStep::Kind::Tap: TapKey(step.key); break;
      case ScriptStep::Kind::Type:
        // Spaces in a longer text only separate keys: "1 2" types 1 and then 2, both in this
        // frame.
        for (char c : step.text)
          if (c != ' ' || step.text.size() == 1) Type(TypedKey{c, KeyCode::None});
        break;
      case ScriptStep::Kind::Write:
        // Retried like a press, within the same time limit.
        if (!WriteText(step.target, step.text)) {
          if (elapsed + 1e-9 < kPressWaitSeconds) {
            done = false;
          } else {
            engine::Log::Error("script line " + std::to_string(step.line) + ": no text entry " + step.target +
                               " to write into");
            scriptFailed_ = true;
            engine_.RequestQuit();
            return;
          }
        }
        break;
      case ScriptStep::Kind::Drag:
        // The flag stops a running drag from being begun again in each following frame.
        if (!dragStarted_) {
          if (BeginDrag(step.text, step.target)) {
            dragStarted_ = true;
          } else if (elapsed + 1e-9 >= kPressWaitSeconds) {
            engine::Log::Error("script line " + std::to_string(step.line) + ": nothing to drag from " +
                               step.text + " onto " + step.target);
            scriptFailed_ = true;
            engine_.RequestQuit();
            return;
          }
        }
        // StepDrag() clears the drag in its fourth call after the start, and the step ends in that
        // frame.
        done = dragStarted_ && !Dragging();
        if (done) dragStarted_ = false;
        break;
      case ScriptStep::Kind::WaitGone:
        // Text that is not on the screen, even if it never was, ends the step immediately.
        if (Screen().find(step.text) == std::string::npos) break;
        if (elapsed + 1e-9 < kGoneWaitSeconds) {
          done = false;
        } else {
          engine::Log::Error("script line " + std::to_string(step.line) + ": the screen still shows " +
                             step.text);
          scriptFailed_ = true;
          engine_.RequestQuit();
          return;
        }
        break;
      case ScriptStep::Kind::Quit:
        engine_.RequestQuit();
        // Moving past the last step skips anything after quit and makes ScriptDone() true.
        step_ = steps.size();
        return;
    }
    // stepBegun_ stays set, so the next frame resumes this step with its original start time.
    if (!done) return;
    ++step_;
    stepBegun_ = false;
    // What a step queued reaches the game in this frame; the next step starts in the next.
    if (step.kind != ScriptStep::Kind::Wait) return;
  }
  // A script without a quit step also ends the program. If its last step wasn't a wait, this
  // happens a frame later, after that step's input has reached the game.
  if (step_ >= steps.size()) engine_.RequestQuit();
}

}  // namespace qv
