/*
 * Drives a small admin panel whose labels hold its state. The date handlers change _AddDay and
 * redraw through RefreshDates, while the version handler reads its number back from the label,
 * changes it and writes it there again.
 */
#include "dev/AdminTool.h"

#include <charconv>
#include <ctime>

#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/platform/DeviceClock.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Label.h"
#include "tables/TableCell.h"

namespace qv {

namespace {

std::tm Local(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  // localtime_r fills the caller's own struct, so no shared static buffer is involved.
  localtime_r(&seconds, &local);
  return local;
}

}  // namespace

std::string AdminTool::DateText(std::chrono::system_clock::time_point when) {
  const std::tm local = Local(when);
  // tm_year counts from 1900 and tm_mon from 0, so 118, 5 and 19 give "2018-6-19".
  return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
         std::to_string(local.tm_mday);
}

std::string AdminTool::FloatText(float value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminating NUL, so the string is built from the range it reports.
  return error == std::errc() ? std::string(text, end) : std::string();
}

void AdminTool::Start() { RefreshDates(); }

void AdminTool::RefreshDates() {
  // One clock reading serves both labels, so they cannot fall on different sides of midnight.
  const auto now = engine::DeviceClock::Now();
  if (engine::Label* label = _DateLabel.Get()) label->SetText(DateText(now + std::chrono::days(_AddDay)));
  if (engine::Label* label = _CurrentDateLabel.Get()) label->SetText(DateText(now));
}

void AdminTool::TouchEditDate(engine::GameObject* sender) {
  // The comparison is evaluated before the conditional, so a null sender also counts as a day
  // back.
  _AddDay += sender != nullptr && sender->Name() == "A" ? 1 : -1;
  RefreshDates();
}

void AdminTool::TouchCustomVer(engine::GameObject* sender) {
  engine::Label* label = _CustomVerLabel.Get();
  if (label == nullptr) return;
  const std::string text = TableCell::Trim(label->Text());
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that does not fit, so "1.05b" reads as 1.05; comparing
  // end with the text's end rejects it.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return;
  value = sender != nullptr && sender->Name() == "Up" ? value + kVersionStep : value - kVersionStep;
  label->SetText(FloatText(value));
}

void AdminTool::ResetPvpRank() {
  const std::tm today = Local(engine::DeviceClock::Now());
  if (today.tm_wday != 1) return;
  // The stored day keeps later calls on the same Monday from writing again. Consecutive Mondays
  // are seven days apart and never share a day of the month.
  if (engine::Prefs::GetInt(kResetDayKey, 0) != today.tm_mday)
    engine::Prefs::SetInt(kResetDayKey, today.tm_mday);
}

void AdminTool::ShowFreeBoard() {
  if (!engine::Resources::Exists(kFreeBoardPath)) {
    engine::Log::Warning("AdminTool.ShowFreeBoard: the free board \"" + std::string(kFreeBoardPath) +
                         "\" is not in this build");
    return;
  }
  SimpleScript::MakeObjectWithParent(kFreeBoardPath, engine::GameObject::Find("UI Root"));
}

}  // namespace qv
