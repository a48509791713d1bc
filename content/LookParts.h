// Pieces the look and the result pages are built from: simple shapes with a material of their
// own. Their numbers and colours come from data/look.json and data/results.json, read through
// DataReader.h.
#pragma once

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content::look {

// A shape under `parent` at a local place and scale, drawn with `material`.
engine::GameObject* Shape(engine::World& w, engine::GameObject* parent, const std::string& name,
                          engine::MeshKind mesh, engine::Vector3 at, engine::Vector3 scale,
                          const std::shared_ptr<engine::Material>& material);
std::shared_ptr<engine::Material> Paint(const std::string& name, engine::Color color,
                                        engine::ShaderKind shader = engine::ShaderKind::Lit);

}  // namespace content::look
