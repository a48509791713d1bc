/*
 * Parses the look settings into one cached struct and turns it into scene objects, components and
 * materials. The builders fetch that struct through Look(), which reads the file on the first call
 * and again when the data generation has changed. BuildWorldEffects runs the scene builders in
 * turn, while AddSignalPosts works separately on a terrain pool. Components receive their values
 * when they are built, and nothing here passes a reload on to those already made.
 */
#include "WorldEffects.h"

#include "DataReader.h"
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

namespace {

// data/look.json, read once per text of the file.
struct LookData {
  // Ranges for the curve: first becomes the minimum and second the maximum of each bend and bias.
  FloatPair xBend, yBend, xBias, yBias, wanderSpeed;
  float fogMaxHeight = 0;
  FloatPair fogOrigin, fogMinValue;
  engine::Color city;
  engine::Color skyTop, skyHorizon, skyBottom, sun;
  float sunHeight = 0, skySpeed = 0;
  // Sideways offset of a post in its block's local space, not a world position.
  float signalX = 0;
  FloatPair signalTimeChange;
  engine::Color signalRed, signalGreen, signalYellow;
  Vector3 shadowSize;
  engine::Color shadowColor;
  float shadowAlpha = 0;
};

// Reads a two-number field as a vector and keeps the order: x = -1, y = 2 gives first = -1, second
// = 2.
FloatPair Pair(const DataNode& node, std::string_view field) {
  const engine::Vector2 v = Required<engine::Vector2>(node, field);
  return {v.x, v.y};
}

// Fills a local struct, so a missing or malformed field that throws halfway leaves the cached
// settings untouched.
LookData ReadLookData(const DataNode& doc) {
  LookData d;
  const DataNode curved = doc.Object("curvedWorld");
  d.xBend = Pair(curved, "xBend");
  d.yBend = Pair(curved, "yBend");
  d.xBias = Pair(curved, "xBias");
  d.yBias = Pair(curved, "yBias");
  d.wanderSpeed = Pair(curved, "speed");
  const DataNode fog = doc.Object("heightFog");
  d.fogMaxHeight = Required<float>(fog, "maxHeight");
  d.fogOrigin = Pair(fog, "fogOrigin");
  d.fogMinValue = Pair(fog, "fogMinValue");
  d.city = Required<engine::Color>(doc, "cityColor");
  const DataNode sky = doc.Object("sky");
  d.skyTop = Required<engine::Color>(sky, "top");
  d.skyHorizon = Required<engine::Color>(sky, "horizon");
  d.skyBottom = Required<engine::Color>(sky, "bottom");
  d.sun = Required<engine::Color>(sky, "sun");
  d.sunHeight = Required<float>(sky, "sunHeight");
  d.skySpeed = Required<float>(sky, "speed");
  const DataNode signal = doc.Object("signal");
  d.signalX = Required<float>(signal, "x");
  d.signalTimeChange = Pair(signal, "timeChange");
  d.signalRed = Required<engine::Color>(signal, "red");
  d.signalGreen = Required<engine::Color>(signal, "green");
  d.signalYellow = Required<engine::Color>(signal, "yellow");
  const DataNode shadow = doc.Object("shadow");
  d.shadowSize = Required<Vector3>(shadow, "size");
  d.shadowColor = Required<engine::Color>(shadow, "color");
  d.shadowAlpha = Required<float>(shadow, "alpha");
  return d;
}

// The returned reference points at the one static struct, so a reload changes the values seen
// through references obtained earlier.
const LookData& Look() {
  static LookData data;
  static int generation = -1;
  if (generation != DataGeneration()) {
    data = ReadLookData(DataDocument("look.json"));
    // Recorded only after a successful read: if reading throws, the old number stays and the next
    // call tries again.
    generation = DataGeneration();
  }
  return data;
}

void BuildCurvedWorld(engine::World& w) {
  const LookData& data = Look();
  GameObject* o = w.CreateObject("CurvedWorld");
  o->AddComponent<engine::CurvedWorld>();
  auto* wander = o->AddComponent<CurvedController>();
  wander->minXBend = data.xBend.first, wander->maxXBend = data.xBend.second;
  wander->minYBend = data.yBend.first, wander->maxYBend = data.yBend.second;
  wander->minXBias = data.xBias.first, wander->maxXBias = data.xBias.second;
  wander->minYBias = data.yBias.first, wander->maxYBias = data.yBias.second;
  // One speed range serves all four movements.
  wander->speedXBend = wander->speedYBend = wander->speedXBias = wander->speedYBias =
      data.wanderSpeed;
}

// The backdrop gets one material of its own: its fade must not reach the track's shapes that
// happen to share a colour with it.
std::shared_ptr<engine::Material> OwnCityMaterial(GameObject* city) {
  auto material = look::Paint("FakeCity", Look().city);
  // Without a backdrop the material is still returned, because BuildHeightFog reads its colour
  // without a null test.
  if (!city) return material;
  // The true argument includes inactive children, so parts hidden at this moment get the material
  // too.
  for (engine::MeshRenderer* r : city->GetComponentsInChildren<engine::MeshRenderer>(true))
    r->SetSharedMaterial(material);
  return material;
}

void BuildHeightFog(GameObject& camera, GameObject* city) {
  const LookData& data = Look();
  auto* fog = camera.AddComponent<ChangeHeightFog>();
  fog->maxHeight = data.fogMaxHeight;
  fog->fogOrigin = data.fogOrigin;
  fog->fogMinValue = data.fogMinValue;
  fog->matBGFakeCity = OwnCityMaterial(city);
  // Taken from the material just assigned, so the fog's starting colour matches what the backdrop
  // shows.
  fog->colorOrigin = fog->matBGFakeCity->color();
  fog->SetEnabled(false);  // the balloon ride switches it on
}

void BuildSky(engine::World& w, GameObject& camera) {
  const LookData& data = Look();
  auto sky = std::make_shared<engine::Material>("Sky", engine::ShaderKind::Sky);
  sky->SetColor(engine::Material::kSkyTop, data.skyTop);
  sky->SetColor(engine::Material::kSkyHorizon, data.skyHorizon);
  sky->SetColor(engine::Material::kSkyBottom, data.skyBottom);
  sky->SetColor(engine::Material::kSunColor, data.sun);
  sky->SetFloat(engine::Material::kSunHeight, data.sunHeight);
  // The scene settings and the RotateSkyBox below hold the same material, so what the component
  // changes on it reaches the sky being drawn.
  engine::RenderSettings::Of(w).skybox = sky;
  if (auto* view = camera.GetComponent<engine::Camera>())
    view->SetClearFlags(engine::CameraClear::Skybox);
  auto* turn = camera.AddComponent<RotateSkyBox>();
  turn->myMatSky = sky;
  turn->speed = data.skySpeed;
}

void AddShadows(engine::World& w) {
  // Inactive objects are searched as well; with no list in the scene no shadow is added.
  auto* list = w.FindObjectOfType<ListCharacterUse>(true);
  if (!list) return;
  GameObject* disc = FakeShadowTemplate(w);
  const uint32_t ground = engine::Layers::GetMask({"PXR-Terrain", "PXR-Barrier"});
  for (const ObjectRef& hero : list->listHeroUse) {
    // Skips empty entries and heroes that already have the component, so a hero listed twice, or a
    // second call, gets no second shadow.
    if (!hero || hero->GetComponent<ShadowFixed>()) continue;
    GameObject* point = w.CreateObject("PointShadow", hero.get());
    // The point is the hero's child, one local unit above its origin, and moves along with it.
    point->transform().SetLocalPosition({0, 1, 0});
    auto* shadow = hero->AddComponent<ShadowFixed>();
    shadow->fakeShadow = disc;
    shadow->pointRaycast = point;
    shadow->colliderAllow = ground;
  }
}

}  // namespace

// Only the side effect matters: a read error passes to the caller, and success leaves the cache
// filled for the builders.
void LoadLookData() {
  Look();
}

// Looks the template up by name first, so later calls share one disc, which keeps the size and
// colour it was first built with.
GameObject* FakeShadowTemplate(engine::World& w) {
  if (GameObject* made = w.FindTemplate("FakeShadow")) return made;
  const LookData& data = Look();
  GameObject* t = w.CreateTemplate("FakeShadow");
  engine::Color c = data.shadowColor;
  // The separate alpha setting replaces whatever alpha the colour itself carried.
  c.a = data.shadowAlpha;
  auto material = look::Paint("FakeShadow", c, engine::ShaderKind::BlobShadow);
  material->SetBlendMode(engine::BlendMode::Transparent);
  look::Shape(w, t, "Disc", MeshKind::Cylinder, {0, 0, 0}, data.shadowSize, material);
  return t;
}

// Meant for one call per scene: apart from the shadow steps, nothing checks for what an earlier
// call added. A missing backdrop, CamContent or bonus panel is tolerated.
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
  const LookData& data = Look();
  const float x = data.signalX;
  // The materials are made once before the loop and shared by the posts.
  auto red = look::Paint("SignalRed", data.signalRed, engine::ShaderKind::Unlit);
  auto green = look::Paint("SignalGreen", data.signalGreen, engine::ShaderKind::Unlit);
  auto yellow = look::Paint("SignalYellow", data.signalYellow, engine::ShaderKind::Unlit);
  auto metal = look::Paint("SignalPost", engine::Color::Bytes(48, 50, 56));
  const FloatPair timeChange = data.signalTimeChange;
  for (const engine::Ref<GameObject>& block : pool.listTypeTerrain) {
    if (!block) continue;
    auto* info = block->GetComponent<TerrainInformation>();
    // Two units in from the negative z end of a block centred on its origin: a length of 20 gives
    // 2 - 10 = -8. Without terrain information the post stands at z = 0.
    const float z = info ? 2 - 0.5f * info->lengthTerrain : 0;
    // Parented to the block, so the post moves with it and is part of any copy made of its tree.
    GameObject* post = w.CreateObject("SignalPost", block.get());
    post->transform().SetLocalPosition({x, 0, z});
    look::Shape(w, post, "Pole", MeshKind::Cylinder, {0, 1.8f, 0}, {0.18f, 1.8f, 0.18f}, metal);
    look::Shape(w, post, "Head", MeshKind::Box, {0, 3.9f, 0}, {0.7f, 1.0f, 0.4f}, metal);
    // The lamp starts red. Its centre lies at z = -0.22, just beyond half the head's 0.4 depth, so
    // it shows on the front.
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
