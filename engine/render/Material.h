#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/object/Color.h"

namespace engine {

// A material: a shader by name and named colour and float properties ("_AddColor",
// "_TintColor", "_DarkValue"...). Shaders are names only. Every renderer owns its own instance,
// so changing one never changes another; hold a std::shared_ptr<Material> to keep one.
class Material {
 public:
  static constexpr const char* kDefaultShader = "Sprites/Default";
  static constexpr const char* kMainColor = "_Color";

  Material() = default;
  explicit Material(std::string name, std::string shader = kDefaultShader)
      : name_(std::move(name)), shader_(std::move(shader)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  bool HasColor(std::string_view property) const;
  // A property never set reads clear (0, 0, 0, 0).
  Color GetColor(std::string_view property) const;
  Material& SetColor(std::string_view property, Color color);
  bool HasFloat(std::string_view property) const;
  // A property never set reads 0.
  float GetFloat(std::string_view property) const;
  Material& SetFloat(std::string_view property, float value);

  // The main colour "_Color" (white until set).
  Color MainColor() const;
  void SetMainColor(Color color) { SetColor(kMainColor, color); }

  const std::map<std::string, Color, std::less<>>& Colors() const { return colors_; }
  const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }

 private:
  std::string name_ = "Default-Material";
  std::string shader_ = kDefaultShader;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
