#include "TrackContent.h"

#include <nlohmann/json.hpp>

#include "Data.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/MeshRenderer.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainInformation.h"

namespace content {

using engine::GameObject;
using nlohmann::json;

namespace {
engine::Color ParseColor(const std::string& hex) {
  if (hex.size() != 7 || hex[0] != '#') return engine::Color::White();
  auto byte = [&](int i) { return std::stoi(hex.substr(static_cast<size_t>(i), 2), nullptr, 16); };
  return engine::Color::Bytes(byte(1), byte(3), byte(5));
}

GameObject* Part(engine::World& w, GameObject* parent, const char* name, engine::MeshKind mesh,
                 engine::Vector3 position, engine::Vector3 scale, engine::Color color) {
  GameObject* o = w.CreateObject(name, parent);
  o->transform().SetLocalPosition(position);
  o->transform().SetLocalScale(scale);
  o->AddComponent<engine::MeshRenderer>(mesh, engine::Material::Create(name, color));
  return o;
}

// A block: its ground, the sleepers of the three lanes and the kerbs, all along its length.
GameObject* MakeBlock(engine::World& w, const json& b) {
  const std::string code = b.value("code", "");
  const float length = b.value("length", 30.0f);
  GameObject* t = w.CreateTemplate(code);
  auto* info = t->AddComponent<TerrainInformation>();
  info->codeTerrain = code;
  info->lengthTerrain = length;
  Part(w, t, "Ground", engine::MeshKind::Box, {0, -0.25f, 0}, {16, 0.5f, length},
       ParseColor(b.value("ground", "#5a5f6b")));
  for (float x : {-5.0f, 0.0f, 5.0f})
    Part(w, t, "Lane", engine::MeshKind::Box, {x, 0.02f, 0}, {3.2f, 0.05f, length},
         engine::Color::Bytes(92, 76, 64));
  for (float x : {-8.2f, 8.2f})
    Part(w, t, "Kerb", engine::MeshKind::Box, {x, 0.3f, 0}, {0.6f, 0.6f, length},
         engine::Color::Bytes(170, 170, 160));
  return t;
}
}  // namespace

void ConfigureBlockPool(engine::World& w, GameObject& poolObject) {
  auto* pool = poolObject.AddComponent<CreatePoolTerrains>();
  json j = json::parse(DataFile("track.json"), nullptr, false);
  if (!j.is_object()) {
    engine::Log::Error("content: track.json is not valid JSON");
    return;
  }
  for (const json& b : j["blocks"]) pool->listTypeTerrain.emplace_back(MakeBlock(w, b));
  for (const json& s : j["scenes"])
    pool->listSceneTerrain.emplace_back(s.value("blocks", std::vector<std::string>{}));
}

}  // namespace content
