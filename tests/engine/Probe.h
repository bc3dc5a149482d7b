/*
 * Probes that share one journal append to it in call order, so it shows how callbacks of different
 * objects interleave; the fixed-step callback is only counted.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/object/GameObject.h"

namespace enginetest {

// Records every lifecycle callback as "label:Callback" into a shared journal.
class Probe : public engine::Component {
 public:
  Probe() = default;
  Probe(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    if (logUpdates) Note("Update");
  }
  // Unlike Update, this keeps no count, so without logUpdates it leaves no trace.
  void LateUpdate() override {
    if (logUpdates) Note("LateUpdate");
  }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  int updates = 0;
  int fixedUpdates = 0;
  bool logUpdates = false;

 private:
  void Note(const char* what) {
    if (journal_) journal_->push_back(label_ + ":" + what);
  }
  // Not owned, and it must outlive the probe because OnDestroy still writes to it. Null switches
  // the notes off while the counters go on.
  std::vector<std::string>* journal_ = nullptr;
  std::string label_;
};

}  // namespace enginetest
