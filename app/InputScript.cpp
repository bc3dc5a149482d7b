/*
 * Turns script text into a list of steps for the front end to run. Load() reads a whole file and
 * hands it to Parse(), which cuts it into lines, drops comments and blanks, and reads one verb
 * with its arguments from each line left. The first bad line stops the parse with a numbered
 * message and no script, so a partly read script is not returned.
 */
#include "app/InputScript.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qv {
namespace {

using engine::KeyCode;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view TrimView(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // The result still points into the caller's text, so that text must outlive it.
  return text;
}

bool ParseSeconds(std::string_view text, double& out) {
  std::string s(text);
  if (s.empty()) return false;
  char* end = nullptr;
  double value = std::strtod(s.c_str(), &end);
  // The whole text has to be a number, so "1.5s" fails at the "s". The negated comparison also
  // rejects NaN, and the upper limit rejects infinity. On failure out is left unchanged.
  if (*end != '\0' || !(value >= 0.0) || value > 1e6) return false;
  out = value;
  return true;
}

}  // namespace

KeyCode InputScript::KeyByName(std::string_view name) {
  std::string n = Lower(name);
  if (n.size() == 1) {
    char c = n[0];
    // Relies on the letter codes being consecutive: "d" is A plus 3. The digits below are counted
    // from Alpha0 in the same way.
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    if (c == ' ') return KeyCode::Space;
  }
  if (n == "space") return KeyCode::Space;
  if (n == "escape" || n == "esc" || n == "back") return KeyCode::Escape;
  if (n == "enter" || n == "return") return KeyCode::Return;
  if (n == "tab") return KeyCode::Tab;
  if (n == "backspace") return KeyCode::Backspace;
  if (n == "up") return KeyCode::UpArrow;
  if (n == "down") return KeyCode::DownArrow;
  if (n == "left") return KeyCode::LeftArrow;
  if (n == "right") return KeyCode::RightArrow;
  // Other names are compared, ignoring case, with the engine's own key names; the short aliases
  // above win over these.
  for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k) {
    auto key = static_cast<KeyCode>(k);
    if (Lower(engine::Input::KeyName(key)) == n) return key;
  }
  // Parse() reports None as an unknown key.
  return KeyCode::None;
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
  InputScript script;
  int lineNumber = 0;
  std::size_t start = 0;
  // The last line sets start one past the size, which ends the loop. Empty text still passes once
  // as a blank line and gives an empty script, not an error.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view raw =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++lineNumber;
    // A # begins a comment anywhere in a line, so captions and texts in a script can't contain
    // one.
    std::size_t hash = raw.find('#');
    // Trimming also removes the carriage return of a Windows line ending.
    std::string_view line = TrimView(hash == std::string_view::npos ? raw : raw.substr(0, hash));
    if (line.empty()) continue;
    std::size_t space = line.find_first_of(" \t");
    std::string verb = Lower(line.substr(0, space));
    std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : TrimView(line.substr(space));
    auto fail = [&](const std::string& why) {
      error = "script line " + std::to_string(lineNumber) + ": " + why;
      return std::nullopt;
    };
    ScriptStep step;
    // Blank and comment lines are counted too, so messages while running match the line in the
    // file.
    step.line = lineNumber;
    if (verb == "wait") {
      step.kind = ScriptStep::Kind::Wait;
      if (!ParseSeconds(rest, step.seconds)) return fail("wait needs a number of seconds");
    } else if (verb == "press") {
      step.kind = ScriptStep::Kind::Press;
      if (rest.empty()) return fail("press needs a button caption, name or path");
      step.text = std::string(rest);
    } else if (verb == "hold") {
      step.kind = ScriptStep::Kind::Hold;
      // Split at the last gap, so a key name may contain spaces: "hold up 1.5" gives "up" and 1.5.
      std::size_t last = rest.find_last_of(" \t");
      if (last == std::string_view::npos) return fail("hold needs a key and a number of seconds");
      step.key = KeyByName(TrimView(rest.substr(0, last)));
      if (step.key == KeyCode::None)
        return fail("unknown key " + std::string(TrimView(rest.substr(0, last))));
      if (!ParseSeconds(rest.substr(last + 1), step.seconds)) return fail("hold needs a number of seconds");
    } else if (verb == "tap") {
      step.kind = ScriptStep::Kind::Tap;
      step.key = KeyByName(rest);
      if (step.key == KeyCode::None) return fail("unknown key " + std::string(rest));
    } else if (verb == "type") {
      step.kind = ScriptStep::Kind::Type;
      if (rest.empty()) return fail("type needs characters");
      step.text = std::string(rest);
    } else if (verb == "drag") {
      step.kind = ScriptStep::Kind::Drag;
      constexpr std::string_view kOnto = " onto ";
      // The first " onto " divides the two names, in lower case and with plain spaces around it.
      // "drag Sword onto Slot 2" gives "Sword" and "Slot 2".
      const std::size_t onto = rest.find(kOnto);
      if (onto == std::string_view::npos) return fail("drag needs what to drag, \"onto\" and where");
      step.text = std::string(TrimView(rest.substr(0, onto)));
      step.target = std::string(TrimView(rest.substr(onto + kOnto.size())));
      if (step.text.empty() || step.target.empty())
        return fail("drag needs what to drag, \"onto\" and where");
    } else if (verb == "write") {
      step.kind = ScriptStep::Kind::Write;
      // The first gap ends the entry's name, so only the text may contain spaces: "write Nick Red
      // Fox" writes "Red Fox" into "Nick".
      std::size_t gap = rest.find_first_of(" \t");
      if (rest.empty() || gap == std::string_view::npos) return fail("write needs a text entry and a text");
      step.target = std::string(rest.substr(0, gap));
      step.text = std::string(TrimView(rest.substr(gap + 1)));
    } else if (verb == "waitgone") {
      step.kind = ScriptStep::Kind::WaitGone;
      if (rest.empty()) return fail("waitgone needs a text");
      step.text = std::string(rest);
    } else if (verb == "quit") {
      step.kind = ScriptStep::Kind::Quit;
    } else {
      return fail("unknown step " + verb);
    }
    script.steps_.push_back(std::move(step));
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the script " + file.string();
    return std::nullopt;
  }
  std::stringstream buffer;
  // An empty file leaves the buffer empty, which Parse() accepts as a script without steps.
  buffer << in.rdbuf();
  // The temporary string lasts until Parse() returns, and the steps keep their own copies of the
  // text.
  return Parse(buffer.str(), error);
}

}  // namespace qv
