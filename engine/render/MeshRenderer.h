#pragma once

#include <string>

#include "engine/render/Renderer.h"

namespace engine {

// Draws a mesh (a name of the catalogue) with its material.
class MeshRenderer final : public Renderer {
 public:
  const std::string& Mesh() const { return mesh_; }
  void SetMesh(std::string mesh) { mesh_ = std::move(mesh); }

 private:
  std::string mesh_;
};

}  // namespace engine
