/*
 * Holds preference values in memory and records beside them what has changed, so that a save need
 * write only the differences. Reads use the values alone; each set updates both maps, and
 * deletions leave a marker for the store to apply. PrefStore takes the recorded changes and fills
 * the values on loading.
 */
#include "engine/storage/PrefTable.h"

namespace engine {

const PrefTable::Value* PrefTable::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void PrefTable::Put(std::string_view key, Value value) {
  values_.insert_or_assign(std::string(key), value);
  pending_.insert_or_assign(std::string(key), std::move(value));
}

int PrefTable::GetInt(std::string_view key, int defaultValue) const {
  const Value* v = Find(key);
  // Types are not converted: an int stored as 3 and read with GetFloat gives the default, not 3.0.
  return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

float PrefTable::GetFloat(std::string_view key, float defaultValue) const {
  const Value* v = Find(key);
  return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

std::string PrefTable::GetString(std::string_view key, std::string_view defaultValue) const {
  const Value* v = Find(key);
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(defaultValue);
}

void PrefTable::SetInt(std::string_view key, int value) { Put(key, value); }
void PrefTable::SetFloat(std::string_view key, float value) { Put(key, value); }
void PrefTable::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool PrefTable::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PrefTable::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Deleting an absent key records no change, so it causes no write.
  if (it == values_.end()) return;
  values_.erase(it);
  pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PrefTable::DeleteAll() {
  values_.clear();
  // Earlier changes are dropped because the wipe covers them. Entries set afterwards collect in
  // pending_ and are written after the table has been emptied.
  pending_.clear();
  pendingDeleteAll_ = true;
}

}  // namespace engine
