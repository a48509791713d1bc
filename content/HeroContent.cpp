#include "HeroContent.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "Data.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "floor/ListCharacterUse.h"
#include "hero/CameraController.h"
#include "hero/EnemyController.h"
#include "hero/HeroController.h"
#include "roof/PageMainGame.h"

namespace content {

using engine::GameObject;
using engine::Vector3;
using nlohmann::json;
using ClipPtr = std::shared_ptr<const engine::AnimationClip>;

namespace {

struct HeroData {
  json doc;
  std::map<std::string, std::vector<ClipPtr>> clips;  // "hero", "chaser", "policeCar"
  std::shared_ptr<const engine::AnimatorController> camera;
};

const HeroData& Data() {
  static const HeroData data = [] {
    HeroData d;
    d.doc = json::parse(DataFile("hero.json"), nullptr, false);
    if (!d.doc.is_object()) engine::Log::Error("content: hero.json is not valid JSON");
    json clips = json::parse(DataFile("hero_clips.json"), nullptr, false);
    if (!clips.is_object()) {
      engine::Log::Error("content: hero_clips.json is not valid JSON");
      return d;
    }
    for (const char* set : {"hero", "chaser", "policeCar"}) {
      engine::ClipListResult parsed = engine::ParseAnimationClips(clips.value(set, json()).dump());
      if (!parsed) engine::Log::Error(std::string("content: ") + set + " clips: " + parsed.error);
      d.clips[set] = parsed.clips;
    }
    auto camera = engine::ParseAnimatorController(clips.value("camera", json()).dump());
    if (!camera) engine::Log::Error("content: camera animation: " + camera.error);
    d.camera = camera.value;
    return d;
  }();
  return data;
}

Vector3 Vec(const json& j, Vector3 otherwise = {}) {
  if (!j.is_array() || j.size() != 3) return otherwise;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

engine::Color ParseColor(const std::string& hex) {
  if (hex.size() != 7 || hex[0] != '#') return engine::Color::White();
  auto byte = [&](int i) { return std::stoi(hex.substr(static_cast<size_t>(i), 2), nullptr, 16); };
  return engine::Color::Bytes(byte(1), byte(3), byte(5));
}

// The parts of a rig and of a model's extras under `root`, in list order (parents first).
void BuildParts(engine::World& w, GameObject& root, const json& parts, const json& colors,
                const std::vector<std::string>& unlit) {
  std::map<std::string, std::shared_ptr<engine::Material>> materials;
  for (const json& p : parts) {
    const std::string parentPath = p.value("parent", "");
    GameObject* parent = parentPath.empty() ? &root : root.Find(parentPath);
    if (!parent) {
      engine::Log::Error("content: part " + p.value("name", "?") + " has no parent " + parentPath);
      continue;
    }
    GameObject* o = w.CreateObject(p.value("name", "Part"), parent);
    o->transform().SetLocalPosition(Vec(p.value("position", json())));
    o->transform().SetLocalEulerAngles(Vec(p.value("rotation", json())));
    o->transform().SetLocalScale(Vec(p.value("scale", json()), {1, 1, 1}));
    if (!p.contains("mesh")) continue;
    const std::string colour = p.value("color", "");
    const bool glows = std::find(unlit.begin(), unlit.end(), o->name()) != unlit.end();
    const std::string key = colour + (glows ? "/unlit" : "");
    auto& material = materials[key];
    if (!material)
      material = engine::Material::Create(
          root.name() + "/" + key, ParseColor(colors.value(colour, std::string("#ffffff"))),
          glows ? engine::ShaderKind::Unlit : engine::ShaderKind::Lit);
    o->AddComponent<engine::MeshRenderer>(engine::MeshKindFromName(p.value("mesh", "Box")),
                                          material);
  }
}

GameObject* BuildModel(engine::World& w, const json& spec) {
  const json& rigs = Data().doc["rigs"];
  GameObject* t = w.CreateTemplate(spec.value("template", "Model"));
  const json colors = spec.value("colors", json::object());
  const auto unlit = spec.value("unlit", std::vector<std::string>{});
  BuildParts(w, *t, rigs.value(spec.value("rig", ""), json::array()), colors, unlit);
  BuildParts(w, *t, spec.value("extra", json::array()), colors, unlit);
  return t;
}

engine::Animation* AddClips(GameObject& o, const std::vector<ClipPtr>& clips) {
  auto* player = o.AddComponent<engine::Animation>();
  player->playAutomatically = false;
  for (const ClipPtr& c : clips) player->AddClip(c);
  return player;
}

// A clip field by name: one clip, or a list to draw from.
void AssignClips(HeroController& hero, const json& fields) {
  std::map<std::string, AniClip*> one = {
#define LANERUSH_ONE(f) {#f, &hero.f},
      LANERUSH_ONE(aniRunNormal) LANERUSH_ONE(aniRunMagnet) LANERUSH_ONE(aniRunSkis) LANERUSH_ONE(
          aniRunSkisMagnet) LANERUSH_ONE(aniRunRocket) LANERUSH_ONE(aniRunRocketMagnet)
          LANERUSH_ONE(aniRunJumper) LANERUSH_ONE(aniRunCable) LANERUSH_ONE(
              aniRunCableMagnet) LANERUSH_ONE(aniRunBonus) LANERUSH_ONE(aniLeftNormal)
              LANERUSH_ONE(aniRightNormal) LANERUSH_ONE(aniLeftMagnet) LANERUSH_ONE(
                  aniRightMagnet) LANERUSH_ONE(aniLeftSkis) LANERUSH_ONE(aniRightSkis)
                  LANERUSH_ONE(aniLeftSkisMagnet) LANERUSH_ONE(aniRightSkisMagnet) LANERUSH_ONE(
                      aniLeftRocket) LANERUSH_ONE(aniRightRocket) LANERUSH_ONE(aniLeftRocketMagnet)
                      LANERUSH_ONE(aniRightRocketMagnet) LANERUSH_ONE(aniLeftSkisWall) LANERUSH_ONE(
                          aniRightSkisWall) LANERUSH_ONE(aniLeftSkisWallMagnet)
                          LANERUSH_ONE(aniRightSkisWallMagnet) LANERUSH_ONE(aniFallNormal)
                              LANERUSH_ONE(aniFallMagnet) LANERUSH_ONE(aniFallSkis) LANERUSH_ONE(
                                  aniFallSkisMagnet) LANERUSH_ONE(aniFallRocket)
                                  LANERUSH_ONE(aniFallJumper) LANERUSH_ONE(aniFallCable)
                                      LANERUSH_ONE(aniDieFront) LANERUSH_ONE(aniDieBack)
                                          LANERUSH_ONE(aniDieBackScene) LANERUSH_ONE(aniDieCatch)
                                              LANERUSH_ONE(aniMoveUp) LANERUSH_ONE(aniDriver)
                                                  LANERUSH_ONE(aniMoveDown)
                                                      LANERUSH_ONE(aniSideLeft)
                                                          LANERUSH_ONE(aniSideRight)
                                                              LANERUSH_ONE(aniCallSkis)
                                                                  LANERUSH_ONE(aniIdleMenu)
                                                                      LANERUSH_ONE(aniActionMenu)
                                                                          LANERUSH_ONE(aniOhNoMenu)
#undef LANERUSH_ONE
  };
  std::map<std::string, AniClipList*> lists = {
#define LANERUSH_LIST(f) {#f, &hero.f},
      LANERUSH_LIST(aniJumpNormal) LANERUSH_LIST(aniJumpMagnet) LANERUSH_LIST(aniJumpSkis)
          LANERUSH_LIST(aniJumpSkisMagnet) LANERUSH_LIST(aniJumpPower)
              LANERUSH_LIST(aniJumpMagnetPower) LANERUSH_LIST(aniJumpSkisPower)
                  LANERUSH_LIST(aniJumpSkisMagnetPower) LANERUSH_LIST(aniDownNormal)
                      LANERUSH_LIST(aniDownMagnet) LANERUSH_LIST(aniDownSkis)
                          LANERUSH_LIST(aniDownSkisMagnet) LANERUSH_LIST(aniLeftCable)
                              LANERUSH_LIST(aniRightCable) LANERUSH_LIST(aniLeftCableMagnet)
                                  LANERUSH_LIST(aniRightCableMagnet)
#undef LANERUSH_LIST
  };
  for (auto& [name, value] : fields.items()) {
    if (auto it = one.find(name); it != one.end() && value.is_string()) {
      *it->second = value.get<std::string>();
    } else if (auto l = lists.find(name); l != lists.end() && value.is_array()) {
      *l->second = value.get<AniClipList>();
    } else {
      engine::Log::Error("content: the hero has no clip field " + name);
    }
  }
}

void Tune(HeroController& hero, const json& tuning) {
  std::map<std::string, float*> fields = {
#define LANERUSH_TUNE(f) {#f, &hero.f},
      LANERUSH_TUNE(moveLeftRight) LANERUSH_TUNE(speedMoveLeftRight) LANERUSH_TUNE(speedMoveBack)
          LANERUSH_TUNE(numSpeedAct) LANERUSH_TUNE(numSpeedAni) LANERUSH_TUNE(jumpNormalHeight)
              LANERUSH_TUNE(speedJumpNormal) LANERUSH_TUNE(jumpPowerHeight)
                  LANERUSH_TUNE(speedJumpPower) LANERUSH_TUNE(jumpRocketHeight)
                      LANERUSH_TUNE(speedJumpRocket) LANERUSH_TUNE(jumpJumperHeight)
                          LANERUSH_TUNE(speedJumpJumper) LANERUSH_TUNE(jumpCableHeight)
                              LANERUSH_TUNE(speedJumpCable) LANERUSH_TUNE(jumpBonusHeight)
                                  LANERUSH_TUNE(speedJumpBonus) LANERUSH_TUNE(balloonHeight)
                                      LANERUSH_TUNE(speedBalloonFly) LANERUSH_TUNE(timeFallJumper)
                                          LANERUSH_TUNE(timeFallPower) LANERUSH_TUNE(timeFallNormal)
#undef LANERUSH_TUNE
  };
  for (auto& [name, value] : tuning.items()) {
    if (auto it = fields.find(name); it != fields.end() && value.is_number())
      *it->second = value.get<float>();
    else
      engine::Log::Error("content: the hero has no tuning field " + name);
  }
}

int LayerOr(const char* name, int otherwise) {
  const int layer = engine::Layers::NameToLayer(name);
  return layer >= 0 ? layer : otherwise;
}

GameObject* BuildCharacter(engine::World& w, const json& spec) {
  GameObject* t = BuildModel(w, spec);
  const int heroLayer = LayerOr("PXR-Hero", 0);
  t->SetLayer(heroLayer);
  auto* body = t->AddComponent<engine::Rigidbody>();
  body->SetFreezeRotation(true);
  body->SetInterpolation(true);
  const json collider = spec.value("collider", json::object());
  GameObject* box = w.CreateObject("Collider", t);
  box->SetLayer(heroLayer);
  box->transform().SetLocalPosition(Vec(collider.value("position", json()), {0, 1, 0}));
  box->transform().SetLocalScale(Vec(collider.value("scale", json()), {1, 2, 1}));
  box->AddComponent<engine::BoxCollider>();
  GameObject* ray = w.CreateObject("PointCheckRay", t);
  ray->transform().SetLocalPosition(Vec(spec.value("pointCheckRay", json()), {0, 1, 0}));

  auto* hero = t->AddComponent<HeroController>();
  hero->myCollider = box;
  hero->pointCheckRay = ray;
  hero->idHero = spec.value("code", "001");
  hero->codeBody = spec.value("body", "N01");
  hero->costHero = spec.value("cost", 10000.0f);
  hero->aniHero = AddClips(*t, Data().clips.at("hero"));
  Tune(*hero, spec.value("tuning", json::object()));
  AssignClips(*hero, spec.value("clips", json::object()));
  return t;
}

GameObject* BuildChaser(engine::World& w, const json& spec) {
  GameObject* t = BuildModel(w, spec);
  auto* enemy = t->AddComponent<EnemyController>();
  enemy->aniEnemy = AddClips(*t, Data().clips.at("chaser"));
  enemy->pointX = spec.value("pointX", 0.0f);
  enemy->pointZNear = spec.value("pointZNear", -6.0f);
  enemy->pointZFar = spec.value("pointZFar", -30.0f);
  enemy->timeDelayFollow = spec.value("timeDelayFollow", 10);
  enemy->numEditSpeed = spec.value("numEditSpeed", 0.75f);
  const json clips = spec.value("clips", json::object());
  for (auto [field, name] : {std::pair{&enemy->aniRun, "aniRun"},
                             {&enemy->aniJump, "aniJump"},
                             {&enemy->aniFall, "aniFall"},
                             {&enemy->aniStan, "aniStan"},
                             {&enemy->aniAttack, "aniAttack"},
                             {&enemy->aniIdleStart, "aniIdleStart"}})
    *field = clips.value(name, "");
  return t;
}

GameObject* BuildPoliceCar(engine::World& w, const json& spec) {
  GameObject* t = BuildModel(w, spec);
  engine::Animation* lights = AddClips(*t, Data().clips.at("policeCar"));
  lights->defaultClip = spec.value("clip", "");
  lights->playAutomatically = !lights->defaultClip.empty();
  return t;
}

}  // namespace

void BuildHeroTemplates(engine::World& w) {
  const json& doc = Data().doc;
  if (!doc.is_object()) return;
  std::vector<GameObject*> characters;
  for (const json& c : doc.value("characters", json::array())) {
    GameObject* existing = w.FindTemplate(c.value("template", ""));
    characters.push_back(existing ? existing : BuildCharacter(w, c));
  }
  if (!ChaserTemplate(w)) BuildChaser(w, doc["chaser"]);
  if (!PoliceCarTemplate(w)) BuildPoliceCar(w, doc["policeCar"]);
  if (auto* list = w.FindObjectOfType<ListCharacterUse>(true))
    for (GameObject* c : characters)
      if (std::none_of(list->listHeroUse.begin(), list->listHeroUse.end(),
                       [&](const engine::Ref<GameObject>& r) { return r.get() == c; }))
        list->listHeroUse.emplace_back(c);
}

GameObject* HeroTemplate(engine::World& w, const std::string& code) {
  for (const json& c : Data().doc.value("characters", json::array()))
    if (c.value("code", "") == code) return w.FindTemplate(c.value("template", ""));
  return nullptr;
}

GameObject* ChaserTemplate(engine::World& w) {
  return w.FindTemplate(Data().doc["chaser"].value("template", "EnemyPolice"));
}

GameObject* PoliceCarTemplate(engine::World& w) {
  return w.FindTemplate(Data().doc["policeCar"].value("template", "PoliceCar"));
}

void PlaceMenuCharacters(engine::World& w, PageMainGame& page) {
  const json menu = Data().doc.value("menu", json::object());
  page.enemyLeft = ChaserTemplate(w);
  page.pointStartEnemyLeft = Vec(menu.value("chaser", json()), {-2.6f, 0, -1.5f});
  page.policeCar = PoliceCarTemplate(w);
  page.pointPoliceCar = Vec(menu.value("policeCar", json()), {-5.5f, 0, -4});
}

void ConfigureMainCamera(GameObject& camera) {
  const json spec = Data().doc.value("camera", json::object());
  auto* cam = camera.AddComponent<CameraController>();
  cam->originPoint = Vec(spec.value("originPoint", json()), {0, 6.5f, -10.5f});
  cam->originAngle = Vec(spec.value("originAngle", json()), {18, 0, 0});
  cam->timeFollow = cam->originTimeFollow = spec.value("timeFollow", 0.25f);
  auto* animator = camera.AddComponent<engine::Animator>();
  animator->controller = Data().camera;
}

}  // namespace content
