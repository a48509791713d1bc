// Pieces the look and the result pages are built from: simple shapes with a material of their
// own, and readers for the numbers and colours of data/look.json and data/results.json.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content::look {

// A shape under `parent` at a local place and scale, drawn with `material`.
engine::GameObject* Shape(engine::World& w, engine::GameObject* parent, const std::string& name,
                          engine::MeshKind mesh, engine::Vector3 at, engine::Vector3 scale,
                          const std::shared_ptr<engine::Material>& material);
std::shared_ptr<engine::Material> Paint(const std::string& name, engine::Color color,
                                        engine::ShaderKind shader = engine::ShaderKind::Lit);

// The parsed file (a null document, with an error line, when it does not parse).
const nlohmann::json& Doc(const std::string& file);
// [x, y, z] / [a, b] / "#rrggbb", or `otherwise` when the entry is missing or malformed.
engine::Vector3 Vec3(const nlohmann::json& j, engine::Vector3 otherwise = {});
engine::Vector2 Vec2(const nlohmann::json& j, engine::Vector2 otherwise = {});
engine::Color Hex(const nlohmann::json& j, engine::Color otherwise = engine::Color::White());
// An animator controller of data/results.json by name, added to `object`.
void AddResultAnimator(engine::GameObject& object, const std::string& controller);

}  // namespace content::look
