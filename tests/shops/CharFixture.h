/*
 * Shared ground for the hero tests: it builds a record with one hero, opens a screen by its path
 * and lets a test change table rows in place. The tables outlive a single test, so row changes go
 * through RowEdits, which writes the old values back when the fixture is destroyed.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/Player.h"
#include "core/MyUtil.h"
#include "engine/object/Resources.h"
#include "items/ItemIcon.h"
#include "shops/CharData.h"
#include "shops/CharEvolUI.h"
#include "shops/MyCharUI.h"
#include "stages/ItemListUI.h"
#include "tables/Char_Db.h"
#include "tables/Config_Db.h"
#include "tables/TableRegistry.h"
#include "tests/shops/ShopFixture.h"

namespace shopstest {

// Shared table rows a test changes, put back in reverse order when it ends.
template <class Row>
class RowEdits {
 public:
  RowEdits() = default;
  // A copy would write the same saved rows back a second time, possibly over later edits.
  RowEdits(const RowEdits&) = delete;
  RowEdits& operator=(const RowEdits&) = delete;
  ~RowEdits() {
    // The order matters for a row edited twice: the copies are first the original, then the
    // changed row, and going backwards writes the original last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) *it->first = it->second;
  }
  // Copies the row before handing it out. The row must not be null and must stay at its address
  // until the destructor runs.
  Row& Edit(const Row* row) {
    auto* editable = const_cast<Row*>(row);
    saved_.emplace_back(editable, *editable);
    return *editable;
  }

 private:
  std::vector<std::pair<Row*, Row>> saved_;
};

// The shop set-up with the hero screens, the item widgets and the character models.
class CharTest : public ShopTest {
 protected:
  void BeforeStart() override {
    ShopTest::BeforeStart();
    qv::ItemIcon::RegisterTemplates();
    qv::ItemListUI::RegisterTemplates();
    qv::Player::RegisterTemplates();
    qv::MyCharUI::RegisterTemplates();
    qv::CharEvolUI::RegisterTemplates();
  }

  // The only character, active: "Char_01" at that level and cap.
  std::shared_ptr<qv::CharData> OnlyChar(int level, int maxLv, int exp = 0) {
    Record()._CharList.clear();
    qv::MyUtil::AddNewChar("Char_01");
    Record()._CurrentCharIndex = 0;
    auto character = Record()._CharList.at(0);
    character->_Level = level;
    character->_MaxLv = maxLv;
    character->_Exp = exp;
    return character;
  }
  template <class T>
  T* OpenScreen(std::string_view path) {
    engine::GameObject* made = engine::Instantiate(path, uiRoot.Get());
    RunFrames(1);
    // The object is used after a frame has run, so this suits only screens that stay open that
    // long.
    return made != nullptr ? made->GetComponent<T>() : nullptr;
  }
  RowEdits<qv::Config_DbRow> configEdits;
  RowEdits<qv::Char_DbRow> charEdits;
  qv::Config_DbRow& Config() { return configEdits.Edit(qv::MyUtil::GetConfigDB()); }
  qv::Char_DbRow& CharRow(const std::string& key) {
    return charEdits.Edit(qv::TableRegistry::_Char_DB->GetRow(key));
  }
};

}  // namespace shopstest
