#include "WorldEffects.h"

#include "LookParts.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "floor/ListCharacterUse.h"
#include "floor/Modules.h"
#include "track/ChangeHeightFog.h"
#include "track/ChangeLightFence.h"
#include "track/CheckActiveMain.h"
#include "track/CreatePoolTerrains.h"
#include "track/CurvedController.h"
#include "track/PlayAudioOnEnable.h"
#include "track/RotateSkyBox.h"
#include "track/ShadowFixed.h"
#include "track/TerrainInformation.h"

namespace content {

using engine::GameObject;
using engine::MeshKind;
using engine::Vector3;
using nlohmann::json;

namespace {

const json& Look() {
  return look::Doc("look.json");
}

FloatPair Pair(const json& j, FloatPair otherwise) {
  const engine::Vector2 v = look::Vec2(j, {otherwise.first, otherwise.second});
  return {v.x, v.y};
}

void BuildCurvedWorld(engine::World& w) {
  const json spec = Look().value("curvedWorld", json::object());
  GameObject* o = w.CreateObject("CurvedWorld");
  o->AddComponent<engine::CurvedWorld>();
  auto* wander = o->AddComponent<CurvedController>();
  const FloatPair xBend = Pair(spec.value("xBend", json()), {0, 0});
  const FloatPair yBend = Pair(spec.value("yBend", json()), {0, 0});
  const FloatPair xBias = Pair(spec.value("xBias", json()), {0, 0});
  const FloatPair yBias = Pair(spec.value("yBias", json()), {0, 0});
  wander->minXBend = xBend.first, wander->maxXBend = xBend.second;
  wander->minYBend = yBend.first, wander->maxYBend = yBend.second;
  wander->minXBias = xBias.first, wander->maxXBias = xBias.second;
  wander->minYBias = yBias.first, wander->maxYBias = yBias.second;
  const FloatPair speed = Pair(spec.value("speed", json()), {-0.01f, 0.01f});
  wander->speedXBend = wander->speedYBend = wander->speedXBias = wander->speedYBias = speed;
}

// The backdrop gets one material of its own: its fade must not reach the track's shapes that
// happen to share a colour with it.
std::shared_ptr<engine::Material> OwnCityMaterial(GameObject* city) {
  auto material = look::Paint("FakeCity", look::Hex(Look().value("cityColor", json())));
  if (!city) return material;
  for (engine::MeshRenderer* r : city->GetComponentsInChildren<engine::MeshRenderer>(true))
    r->SetSharedMaterial(material);
  return material;
}

void BuildHeightFog(GameObject& camera, GameObject* city) {
  const json spec = Look().value("heightFog", json::object());
  auto* fog = camera.AddComponent<ChangeHeightFog>();
  fog->maxHeight = spec.value("maxHeight", fog->maxHeight);
  fog->fogOrigin = Pair(spec.value("fogOrigin", json()), fog->fogOrigin);
  fog->fogMinValue = Pair(spec.value("fogMinValue", json()), fog->fogMinValue);
  fog->matBGFakeCity = OwnCityMaterial(city);
  fog->colorOrigin = fog->matBGFakeCity->color();
  fog->SetEnabled(false);  // the balloon ride switches it on
}

void BuildSky(engine::World& w, GameObject& camera) {
  const json spec = Look().value("sky", json::object());
  auto sky = std::make_shared<engine::Material>("Sky", engine::ShaderKind::Sky);
  sky->SetColor(engine::Material::kSkyTop, look::Hex(spec.value("top", json())));
  sky->SetColor(engine::Material::kSkyHorizon, look::Hex(spec.value("horizon", json())));
  sky->SetColor(engine::Material::kSkyBottom, look::Hex(spec.value("bottom", json())));
  sky->SetColor(engine::Material::kSunColor, look::Hex(spec.value("sun", json())));
  sky->SetFloat(engine::Material::kSunHeight, spec.value("sunHeight", 20.0f));
  engine::RenderSettings::Of(w).skybox = sky;
  if (auto* view = camera.GetComponent<engine::Camera>())
    view->SetClearFlags(engine::CameraClear::Skybox);
  auto* turn = camera.AddComponent<RotateSkyBox>();
  turn->myMatSky = sky;
  turn->speed = spec.value("speed", turn->speed);
}

void AddShadows(engine::World& w) {
  auto* list = w.FindObjectOfType<ListCharacterUse>(true);
  if (!list) return;
  GameObject* disc = FakeShadowTemplate(w);
  const uint32_t ground = engine::Layers::GetMask({"PXR-Terrain", "PXR-Barrier"});
  for (const ObjectRef& hero : list->listHeroUse) {
    if (!hero || hero->GetComponent<ShadowFixed>()) continue;
    GameObject* point = w.CreateObject("PointShadow", hero.get());
    point->transform().SetLocalPosition({0, 1, 0});
    auto* shadow = hero->AddComponent<ShadowFixed>();
    shadow->fakeShadow = disc;
    shadow->pointRaycast = point;
    shadow->colliderAllow = ground;
  }
}

}  // namespace

GameObject* FakeShadowTemplate(engine::World& w) {
  if (GameObject* made = w.FindTemplate("FakeShadow")) return made;
  const json spec = Look().value("shadow", json::object());
  GameObject* t = w.CreateTemplate("FakeShadow");
  engine::Color c = look::Hex(spec.value("color", json()), engine::Color(0, 0, 0, 1));
  c.a = spec.value("alpha", 0.45f);
  auto material = look::Paint("FakeShadow", c, engine::ShaderKind::BlobShadow);
  material->SetBlendMode(engine::BlendMode::Transparent);
  look::Shape(w, t, "Disc", MeshKind::Cylinder, {0, 0, 0},
              look::Vec3(spec.value("size", json()), {1.6f, 0.02f, 1.6f}), material);
  return t;
}

void BuildWorldEffects(engine::World& w, GameObject& mainRoot, GameObject& camera) {
  BuildCurvedWorld(w);
  BuildHeightFog(camera, w.Find("PanelFakeCity"));
  BuildSky(w, camera);
  AddShadows(w);
  if (GameObject* content = mainRoot.Find("CamContent")) content->AddComponent<CheckActiveMain>();
  if (Modules::panelTextEffectBonus)
    Modules::panelTextEffectBonus->AddComponent<PlayAudioOnEnable>();
}

void AddSignalPosts(engine::World& w, CreatePoolTerrains& pool) {
  const json spec = Look().value("signal", json::object());
  const float x = spec.value("x", -10.2f);
  auto red =
      look::Paint("SignalRed", look::Hex(spec.value("red", json())), engine::ShaderKind::Unlit);
  auto green =
      look::Paint("SignalGreen", look::Hex(spec.value("green", json())), engine::ShaderKind::Unlit);
  auto yellow = look::Paint("SignalYellow", look::Hex(spec.value("yellow", json())),
                            engine::ShaderKind::Unlit);
  auto metal = look::Paint("SignalPost", engine::Color::Bytes(48, 50, 56));
  const FloatPair timeChange = Pair(spec.value("timeChange", json()), {5, 10});
  for (const engine::Ref<GameObject>& block : pool.listTypeTerrain) {
    if (!block) continue;
    auto* info = block->GetComponent<TerrainInformation>();
    const float z = info ? 2 - 0.5f * info->lengthTerrain : 0;
    GameObject* post = w.CreateObject("SignalPost", block.get());
    post->transform().SetLocalPosition({x, 0, z});
    look::Shape(w, post, "Pole", MeshKind::Cylinder, {0, 1.8f, 0}, {0.18f, 1.8f, 0.18f}, metal);
    look::Shape(w, post, "Head", MeshKind::Box, {0, 3.9f, 0}, {0.7f, 1.0f, 0.4f}, metal);
    GameObject* lamp =
        look::Shape(w, post, "Light", MeshKind::Sphere, {0, 3.9f, -0.22f}, {0.4f, 0.4f, 0.1f}, red);
    auto* light = lamp->AddComponent<ChangeLightFence>();
    light->lightRed = red;
    light->lightGreen = green;
    light->lightYellow = yellow;
    light->timeChange = timeChange;
  }
}

}  // namespace content
