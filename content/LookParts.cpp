#include "LookParts.h"

#include <map>

#include "DataReader.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"

namespace content::look {

using nlohmann::json;

engine::GameObject* Shape(engine::World& w, engine::GameObject* parent, const std::string& name,
                          engine::MeshKind mesh, engine::Vector3 at, engine::Vector3 scale,
                          const std::shared_ptr<engine::Material>& material) {
  engine::GameObject* o = w.CreateObject(name, parent);
  o->transform().SetLocalPosition(at);
  o->transform().SetLocalScale(scale);
  o->AddComponent<engine::MeshRenderer>(mesh, material);
  return o;
}

std::shared_ptr<engine::Material> Paint(const std::string& name, engine::Color color,
                                        engine::ShaderKind shader) {
  return engine::Material::Create(name, color, shader);
}

const json& Doc(const std::string& file) {
  static std::map<std::string, json> parsed;
  auto it = parsed.find(file);
  if (it != parsed.end()) return it->second;
  json doc = DataDocument(file).value();  // a malformed file is refused there, naming it
  return parsed.emplace(file, std::move(doc)).first->second;
}

engine::Vector3 Vec3(const json& j, engine::Vector3 otherwise) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    return otherwise;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

engine::Vector2 Vec2(const json& j, engine::Vector2 otherwise) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return otherwise;
  return {j[0].get<float>(), j[1].get<float>()};
}

engine::Color Hex(const json& j, engine::Color otherwise) {
  if (!j.is_string()) return otherwise;
  const std::string hex = j.get<std::string>();
  if (hex.size() != 7 || hex[0] != '#') return otherwise;
  unsigned value = 0;
  for (size_t i = 1; i < hex.size(); ++i) {
    const char c = hex[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return otherwise;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return engine::Color::Bytes(static_cast<int>((value >> 16) & 255),
                              static_cast<int>((value >> 8) & 255), static_cast<int>(value & 255));
}

void AddResultAnimator(engine::GameObject& object, const std::string& controller) {
  static const auto all = [] {
    std::map<std::string, std::shared_ptr<const engine::AnimatorController>> out;
    for (const json& entry : Doc("results.json").value("controllers", json::array())) {
      auto made = engine::ParseAnimatorController(entry.dump());
      if (!made)
        engine::Log::Error("content: results controller " + entry.value("name", "?") + ": " +
                           made.error);
      else
        out[made.value->name] = made.value;
    }
    return out;
  }();
  auto it = all.find(controller);
  if (it == all.end()) {
    engine::Log::Error("content: no results controller '" + controller + "'");
    return;
  }
  object.AddComponent<engine::Animator>()->controller = it->second;
}

}  // namespace content::look
