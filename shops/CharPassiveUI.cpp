/*
 * Shows a character's stats as a vertical sheet of named rows. RegisterTemplates builds an object
 * with "Name" and "Value" labels for each entry of kRows, and SetCharData finds them again by
 * path, fills them and hides most rows whose stat is zero. The row names are the only link between
 * the two, so a name changed in kRows must change in SetCharData as well.
 */
#include "shops/CharPassiveUI.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <system_error>

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "shops/CharData.h"

namespace qv {

namespace {

constexpr int kDepth = 320;
constexpr float kRowHeight = 34.0f;

// The rows in template order with their caption keys.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kRows = {{
    {"MaxLv", "CharStat_MaxLv_01"},
    {"Lv", "CharStat_Lv_01"},
    {"HP", "CharStat_HP_01"},
    {"UniquePoint", "CharStat_UniquePoint_01"},
    {"ATK", "CharStat_ATK_01"},
    {"DEF", "CharStat_DEF_01"},
    {"ATKSpeed", "CharStat_ATKSpeed_01"},
    {"IncATK", "CharStat_IncATK_01"},
    {"IncDEF", "CharStat_IncDEF_01"},
    {"IncMaxHP", "CharStat_IncMaxHP_01"},
    {"CRI", "CharStat_CRI_01"},
    {"IncCRIDamage", "CharStat_IncCRIDamage_01"},
    {"DoubleDamage", "CharStat_DoubleDamage_01"},
    {"BossAddDamage", "CharStat_BossAddDamage_01"},
    {"Penetration", "CharStat_Penetration_01"},
    {"DecBulletDamage", "CharStat_DecBulletDamage_01"},
    {"Miss", "CharStat_Miss_01"},
    {"IncMoveSpeed", "CharStat_IncMoveSpeed_01"},
    {"IncCoin", "CharStat_IncCoin_01"},
    {"IncSkillLv", "CharStat_IncSkillLv_01"},
}};

// The value is already in percent and is not multiplied by 100: 12.5 gives "12.5%".
std::string Percent(float value) { return engine::Format::Fixed(value, 1) + "%"; }

}  // namespace

// The path may lead through children, as in "HP/Value"; null when nothing is found.
engine::GameObject* CharPassiveUI::GetChild(std::string_view path) const {
  engine::Transform* found = GetTransform().Find(path);
  return found != nullptr ? &found->GetGameObject() : nullptr;
}

engine::Label* CharPassiveUI::GetLabel(std::string_view path) const {
  engine::GameObject* child = GetChild(path);
  return child != nullptr ? child->GetComponent<engine::Label>() : nullptr;
}

std::pair<std::string, std::string> CharPassiveUI::SplitPower(float power) {
  std::array<char, 64> buffer{};
  // Without a precision, to_chars writes the shortest digits that read back as the same float;
  // fixed rules out an exponent, and the locale plays no part, so the separator is a dot. The
  // largest float takes 39 digits and fits the buffer.
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), power, std::chars_format::fixed);
  const std::string text = error == std::errc() ? std::string(buffer.data(), end) : std::string("0");
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos) return {text + ".", "0"};
  return {text.substr(0, dot + 1), text.substr(dot + 1)};
}

void CharPassiveUI::SetCharData(const CharData& data) {
  const Passive& p = data._PassiveData;
  // Every row but the level may be relied on; a template without one skips it with a log line.
  const auto row = [this](std::string_view name, bool shown, const std::string& text) {
    engine::GameObject* object = GetChild(name);
    engine::Label* value = GetLabel(std::string(name) + "/Value");
    if (object == nullptr || value == nullptr) {
      if (name != "Lv") engine::Log::Warning("CharPassiveUI: the sheet has no row " + std::string(name));
      return;
    }
    // Set both ways, since the sheet may be filled again for another character. A hidden row keeps
    // its old text, which is replaced when it is next shown.
    object->SetActive(shown);
    if (shown) value->SetText(text);
  };
  row("MaxLv", data._MaxLv != 0, "Lv." + engine::Format::N0(data._MaxLv));
  row("Lv", true, "Lv. " + std::to_string(data._Level));
  // A bonus follows in brackets: 800 with a bonus of 150 reads "800(+ 150)". The same bonus also
  // has its own IncMaxHP row.
  row("HP", true,
      engine::Format::N0(p._MaxHP) + (p._IncMaxHP != 0 ? "(+ " + engine::Format::N0(p._IncMaxHP) + ")" : ""));
  const auto [whole, fraction] = SplitPower(MyUtil::GetUniquePointWithPassive(p));
  row("UniquePoint", true, whole);
  // The fraction goes into a label of its own below the value, while the row's value holds the
  // whole part with its dot.
  if (engine::Label* point = GetLabel("UniquePoint/Value/Point")) {
    point->SetText(fraction);
  } else {
    engine::Log::Warning("CharPassiveUI: the sheet has no row UniquePoint/Value/Point");
  }
  // Visibility depends on the raw value but the text has a floor of 0.5: a speed of 0.3 shows
  // "0.5", while exactly 0 hides the row.
  row("ATKSpeed", p._ATKSpeed != 0.0f, engine::Format::Fixed(std::max(p._ATKSpeed, 0.5f), 1));
  row("ATK", p._ATK != 0, engine::Format::N0(p._ATK));
  row("IncATK", p._IncATK != 0, engine::Format::N0(p._IncATK));
  row("IncDEF", p._IncDEF != 0, engine::Format::N0(p._IncDEF));
  row("CRI", p._CRI != 0.0f, Percent(p._CRI));
  row("IncCRIDamage", p._IncCRIDamage != 0.0f, Percent(p._IncCRIDamage));
  row("DecBulletDamage", p._DecBulletDamage != 0.0f, Percent(p._DecBulletDamage));
  row("DEF", p._DEF != 0, engine::Format::N0(p._DEF));
  row("DoubleDamage", p._DoubleDamage != 0.0f, Percent(p._DoubleDamage));
  row("BossAddDamage", p._BossAddDamage != 0, engine::Format::N0(p._BossAddDamage));
  row("IncCoin", p._IncCoin != 0.0f, Percent(p._IncCoin));
  row("IncMaxHP", p._IncMaxHP != 0, engine::Format::N0(p._IncMaxHP));
  row("Miss", p._Miss != 0.0f, Percent(p._Miss));
  row("Penetration", p._Penetration != 0.0f, Percent(p._Penetration));
  row("IncMoveSpeed", p._IncMoveSpeed != 0.0f, Percent(p._IncMoveSpeed));
  row("IncSkillLv", p._IncSkillLv != 0, "+ Lv." + engine::Format::N0(p._IncSkillLv));
  // Runs once after the last row, because the calls above decide which rows are active.
  if (auto* grid = GetGameObject().GetComponent<engine::Grid>()) grid->Reposition();
}

void CharPassiveUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("CharPassiveUI");
    root.AddComponent<CharPassiveUI>();
    auto& grid = root.AddComponent<engine::Grid>();
    grid.arrangement = engine::Grid::Arrangement::Vertical;
    grid.cellWidth = 320;
    grid.cellHeight = kRowHeight;
    // The children are created in the order of kRows, which sets their order on the sheet; the
    // order of the calls in SetCharData does not affect it.
    for (const auto& [name, caption] : kRows) {
      engine::GameObject& line = engine::GameObject::Create(std::string(name), &root);
      TemplateParts::Text(line, "Name", MyUtil::GetLocalizeTextWithKey(caption), kDepth, {-80, 0}, {160, 30});
      engine::Label& value = TemplateParts::Text(line, "Value", "", kDepth, {80, 0}, {150, 30});
      // "Point" is a child of the value label, not of the row, which is why SetCharData looks for
      // "UniquePoint/Value/Point".
      if (name == "UniquePoint")
        TemplateParts::Text(value.GetGameObject(), "Point", "", kDepth, {60, 0}, {40, 30});
    }
    return &root;
  });
}

}  // namespace qv
