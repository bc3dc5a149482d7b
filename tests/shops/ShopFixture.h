/*
 * Base fixture for the shop tests. It registers the templates of the shop screens and dialogs
 * after those of the advert fixture, and offers helpers that find objects below the lobby root,
 * read their labels and press them through the input layer. Text helpers answer with a description
 * when nothing is found, so a wrong path shows up in the failed comparison.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SystemAlertUI.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Label.h"
#include "shops/CoinCrystalShopUI.h"
#include "shops/GotoShopUI.h"
#include "shops/ShopUI.h"
#include "tests/shops/AdFixture.h"

namespace shopstest {

// The record owner and a lobby root with the shops' screens and the dialogs they open.
class ShopTest : public AdTest {
 protected:
  void BeforeStart() override {
    AdTest::BeforeStart();
    qv::SystemAlertUI::RegisterTemplates();
    qv::GotoShopUI::RegisterTemplates();
    qv::ShopUI::RegisterTemplates();
    qv::CoinCrystalShopUI::RegisterTemplates();
  }

  template <class T>
  static std::vector<T*> Open() {
    return uiRoot->GetComponentsInChildren<T>();
  }
  // Null when none is open and also when several are, so a screen opened twice by mistake fails
  // the test.
  template <class T>
  static T* OnlyOpen() {
    std::vector<T*> open = Open<T>();
    return open.size() == 1 ? open[0] : nullptr;
  }
  static engine::GameObject* Child(engine::GameObject& parent, const std::string& path) {
    engine::Transform* found = parent.GetTransform().Find(path);
    return found ? &found->GetGameObject() : nullptr;
  }
  static std::string LabelOf(engine::GameObject& parent, const std::string& path) {
    engine::GameObject* child = Child(parent, path);
    engine::Label* label = child ? child->GetComponent<engine::Label>() : nullptr;
    return label ? label->Text() : "(no label " + path + ")";
  }
  // The assertions leave only this function, so after a failure the calling test still runs on.
  // The frame at the end lets the press take effect before anything is checked.
  void Press(engine::GameObject* object) {
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(engine::Input::PressObject(*object)) << object->Name();
    RunFrames(1);
  }
  // The confirmation dialog's text, then its done button.
  std::string ConfirmText() {
    qv::SystemAlertUI* dialog = OnlyOpen<qv::SystemAlertUI>();
    return dialog ? dialog->_Text->Text() : "(no dialog)";
  }
  // Stops without pressing if no dialog or more than one is open.
  void Confirm() {
    qv::SystemAlertUI* dialog = OnlyOpen<qv::SystemAlertUI>();
    ASSERT_NE(dialog, nullptr);
    Press(Child(dialog->GetGameObject(), "Done"));
  }
};

}  // namespace shopstest
