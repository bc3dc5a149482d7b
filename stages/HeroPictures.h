#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The escort heroes' pictures: names "Hero_Sprite_01", "Hero_Sprite_02", ... that exist as the
// texture "Character/Hero/" + name and as the UI sprite of that name. Which exist is content.
class HeroPictures {
 public:
  static constexpr std::string_view kFile = "heroes/HeroPictures.json";
  static constexpr std::string_view kTextureFolder = "Character/Hero/";

  // Hero n's picture name: n with at least two digits.
  static std::string PictureName(int n);
  // The list under "_Pictures" of the file; false with the reason, names untouched, when it
  // does not read.
  static bool Read(const std::filesystem::path& file, std::vector<std::string>& names, std::string& error);
  static void Register(const std::vector<std::string>& names);
  // The data folder's list registered; one that does not read logs and registers nothing.
  static void RegisterFromData();
};

}  // namespace qv
