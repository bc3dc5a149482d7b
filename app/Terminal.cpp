/*
 * Switches the terminal to unbuffered, silent input, turns the bytes read into keys and repaints
 * the screen. The constructor saves the old settings in file-level state, and Restore puts them
 * back from the destructor or at process exit, whichever comes first. The raw flag is set only
 * once the switch has succeeded; until then nothing is read and nothing is restored.
 */
#include "app/Terminal.h"

#include <cstdio>
#include <cstdlib>

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace qv {
namespace {

termios g_saved{};
bool g_raw = false;

// A write may take only part of the data, so the rest is sent again; on an error the remainder is
// dropped.
void WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l";  // alternate screen, hide the cursor
// Undoes kEnter in reverse order.
constexpr char kLeave[] = "\x1b[?25h\x1b[?1049l";

void Restore() {
  if (!g_raw) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
  WriteAll(kLeave, sizeof kLeave - 1);
  g_raw = false;
}

}  // namespace

std::vector<TypedKey> DecodeKeys(const std::string& bytes) {
  std::vector<TypedKey> keys;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c != '\x1b') {
      keys.push_back(TypedKey{c, engine::KeyCode::None});
      continue;
    }
    // The byte after a lone escape is left for the next pass: "\x1bx" gives Escape, then x.
    if (i + 1 >= bytes.size() || (bytes[i + 1] != '[' && bytes[i + 1] != 'O')) {
      keys.push_back(TypedKey{0, engine::KeyCode::Escape});
      continue;
    }
    // A control sequence: ESC [ (parameters) final byte.
    std::size_t j = i + 2;
    while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7e)) ++j;
    // A sequence cut off at the end of the bytes is dropped; nothing is carried over to the next
    // call.
    if (j >= bytes.size()) break;
    // Only the final byte counts, so an arrow with parameters such as "\x1b[1;5A" is still
    // UpArrow.
    switch (bytes[j]) {
      case 'A': keys.push_back(TypedKey{0, engine::KeyCode::UpArrow}); break;
      case 'B': keys.push_back(TypedKey{0, engine::KeyCode::DownArrow}); break;
      case 'C': keys.push_back(TypedKey{0, engine::KeyCode::RightArrow}); break;
      case 'D': keys.push_back(TypedKey{0, engine::KeyCode::LeftArrow}); break;
      default: break;
    }
    // Continues after the final byte: for "\x1b[A" at 0, i becomes 2 and the loop moves on to 3.
    i = j;
  }
  return keys;
}

bool Terminal::Available() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

Terminal::Terminal() {
  if (!Available() || ::tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
  termios raw = g_saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  // With both at 0 a read returns at once even when nothing was typed, which is what ends the loop
  // in ReadAvailable.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;
  g_raw = true;
  std::atexit(Restore);
  WriteAll(kEnter, sizeof kEnter - 1);
}

Terminal::~Terminal() { Restore(); }

std::string Terminal::ReadAvailable() {
  std::string bytes;
  if (!g_raw) return bytes;
  char buffer[256];
  for (;;) {
    ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

void Terminal::Draw(const std::string& text) {
  std::string out = "\x1b[H\x1b[2J";
  for (char c : text) {
    if (c == '\n') out += "\x1b[K\r\n";
    else out += c;
  }
  WriteAll(out.data(), out.size());
}

void Terminal::Size(int& columns, int& rows) {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  } else {
    columns = 80;
    rows = 24;
  }
}

}  // namespace qv
