/*
 * Derives a character's lookup codes from its record: the worn skin's code from the skin list, and
 * the level's table key from the base code.
 */
#include "shops/CharData.h"

#include "engine/log/Log.h"

namespace qv {

std::string CharData::GetCharCode() const {
  // With an empty skin list every index fails, including the default 0.
  if (_CurrentSkinIndex < 0 || static_cast<std::size_t>(_CurrentSkinIndex) >= _Skin.size()) {
    engine::Log::Error("CharData " + _CharBaseCode + ": skin index " + std::to_string(_CurrentSkinIndex) +
                       " outside its " + std::to_string(_Skin.size()) + " skins");
    return {};
  }
  return _Skin[static_cast<std::size_t>(_CurrentSkinIndex)];
}

std::string CharData::GetCharDBCode() const { return _CharBaseCode + "_Lv" + std::to_string(_Level); }

}  // namespace qv
