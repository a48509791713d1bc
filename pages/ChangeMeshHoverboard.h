// The spare hoverboard a character carries on its back looks like the board selected for the
// run. A board's look here is its shape (a small template of its meshes, without its effects)
// and, optionally, one material that every part of the shape takes.
//
// AddChangeMesh sits on the spare board's node and, when it starts, puts a copy of `objectCheck`
// (an object carrying a ChangeMeshHoverboard) under itself; ChangeMeshHoverboard, whenever it is
// enabled, gives its parent the look of the board in use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "floor/Modules.h"

class SetupMeshHoverboard {
 public:
  SetupMeshHoverboard() = default;
  SetupMeshHoverboard(std::string id_, ObjectRef mesh_,
                      std::shared_ptr<engine::Material> material_ = nullptr)
      : id(std::move(id_)), mesh(std::move(mesh_)), material(std::move(material_)) {}

  std::string id;                              // the hoverboard's code
  ObjectRef mesh;                              // template of the board's shape
  std::shared_ptr<engine::Material> material;  // null: the parts keep their own
};

class ChangeMeshHoverboard : public engine::Script<ChangeMeshHoverboard> {
 public:
  // The name of the shape's copy under the parent.
  static constexpr const char* kSkinName = "Skin";

  std::vector<SetupMeshHoverboard> listHoverboard;

  void OnEnable() override;

 private:
  std::string shown_;  // the code whose shape the parent has; it is made again only on a change
};

class AddChangeMesh : public engine::Script<AddChangeMesh> {
 public:
  ObjectRef objectCheck;

  void Start() override;
};
