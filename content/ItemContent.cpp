#include "ItemContent.h"

#include <map>
#include <nlohmann/json.hpp>

#include "Data.h"
#include "HeroContent.h"
#include "Sounds.h"
#include "UiBuild.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Widgets.h"
#include "floor/ListCharacterUse.h"
#include "floor/ListResourcesGame.h"
#include "floor/Modules.h"
#include "floor/SkisController.h"
#include "hero/CameraController.h"
#include "hero/CheckUseSkis.h"
#include "hero/DestroyParticle.h"
#include "hero/HeroController.h"
#include "hero/HighItemsController.h"
#include "hero/ItemAddHero.h"
#include "hero/ItemInformation.h"
#include "hero/MagnetController.h"
#include "hero/ParticleEffect.h"
#include "hero/PlayParticle.h"
#include "hero/PlaySparksSkis.h"
#include "roof/PageMainGame.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using nlohmann::json;

namespace {

const json& Doc() {
  static const json doc = [] {
    json d = json::parse(DataFile("items.json"), nullptr, false);
    if (!d.is_object()) {
      engine::Log::Error("content: items.json is not valid JSON");
      return json::object();
    }
    return d;
  }();
  return doc;
}

Vector3 Vec(const json& j, Vector3 otherwise = {}) {
  if (!j.is_array() || j.size() != 3) return otherwise;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

Color Hex(const std::string& hex) {
  if (hex.size() != 7 || hex[0] != '#') return Color::White();
  auto byte = [&](int i) { return std::stoi(hex.substr(static_cast<size_t>(i), 2), nullptr, 16); };
  return Color::Bytes(byte(1), byte(3), byte(5));
}

// Materials shared by every copy: one per colour and shader.
std::shared_ptr<engine::Material> Paint(const std::string& hex, bool unlit) {
  static std::map<std::string, std::shared_ptr<engine::Material>> cache;
  auto& m = cache[hex + (unlit ? "/unlit" : "")];
  if (!m)
    m = engine::Material::Create("Item" + hex, Hex(hex),
                                 unlit ? engine::ShaderKind::Unlit : engine::ShaderKind::Lit);
  return m;
}

// Parts in list order (parents first); a part's parent is a path inside `root`.
void BuildParts(engine::World& w, GameObject& root, const json& parts) {
  for (const json& p : parts) {
    const std::string parentPath = p.value("parent", "");
    GameObject* parent = parentPath.empty() ? &root : root.Find(parentPath);
    if (!parent) {
      engine::Log::Error("content: item part " + p.value("name", "?") + " has no parent " +
                         parentPath);
      continue;
    }
    GameObject* o = w.CreateObject(p.value("name", "Part"), parent);
    o->transform().SetLocalPosition(Vec(p.value("position", json())));
    o->transform().SetLocalEulerAngles(Vec(p.value("rotation", json())));
    o->transform().SetLocalScale(Vec(p.value("scale", json()), {1, 1, 1}));
    if (p.contains("mesh"))
      o->AddComponent<engine::MeshRenderer>(
          engine::MeshKindFromName(p.value("mesh", "Box")),
          Paint(p.value("color", "#ffffff"), p.value("unlit", false)));
  }
}

// A particle stand-in on the node it names (empty: `root` itself). Looping effects play whenever
// their object is on; the others rest hidden until played.
ParticleEffect* AddEffect(GameObject& root, const json& e) {
  const std::string node = e.value("node", "");
  GameObject* o = node.empty() ? &root : root.Find(node);
  if (!o) {
    engine::Log::Error("content: no effect node " + node);
    return nullptr;
  }
  auto* effect = o->AddComponent<ParticleEffect>();
  effect->duration = e.value("duration", 0.5f);
  effect->spread = e.value("spread", 2.0f);
  effect->rise = e.value("rise", 0.0f);
  effect->endScale = e.value("endScale", 0.0f);
  effect->loop = e.value("loop", false);
  effect->playOnEnable = effect->loop;
  if (!effect->loop)
    for (size_t i = 0; i < o->childCount(); ++i) o->GetChild(i)->SetActive(false);
  return effect;
}

void AddEffects(GameObject& root, const json& spec) {
  for (const json& e : spec.value("effects", json::array())) AddEffect(root, e);
}

void AddAttachments(GameObject& model, const json& spec) {
  auto* records = model.AddComponent<ItemAddHero>();
  for (const json& a : spec.value("attach", json::array()))
    records->setupItem.emplace_back(a.value("body", "N01"), a.value("bone", "Model"),
                                    Vec(a.value("point", json())), Vec(a.value("angle", json())),
                                    Vec(a.value("scale", json()), {1, 1, 1}));
}

void AddMagnet(GameObject& model, const json& spec) {
  if (!spec.contains("magnet")) return;
  const json& m = spec["magnet"];
  auto* magnet = model.AddComponent<MagnetController>();
  const std::string type = m.value("type", "magnet");
  magnet->typeMagnet = type == "sneaker"      ? TypeMagnet::sneaker
                       : type == "hoverboard" ? TypeMagnet::hoverboard
                                              : TypeMagnet::magnet;
  magnet->radiusMagnet = m.value("radius", 10.0f);
  magnet->speedMove = m.value("speed", 0.1f);
  magnet->radiusEnd = m.value("end", 0.1f);
}

GameObject* BuildModelTemplate(engine::World& w, const json& spec) {
  const std::string name = spec.value("template", "Item");
  if (GameObject* made = w.FindTemplate(name)) return made;
  GameObject* t = w.CreateTemplate(name);
  BuildParts(w, *t, spec.value("parts", json::array()));
  AddEffects(*t, spec);
  AddAttachments(*t, spec);
  AddMagnet(*t, spec);
  if (spec.contains("sound")) {
    // Its sound plays when the hero puts it on; the model stays until the power-up ends.
    auto* sound = t->AddComponent<DestroyParticle>();
    sound->sound = PickupSound(spec.value("sound", ""));
    sound->timeMore = -1;
  }
  return t;
}

const char* KindName(TypeItems kind) {
  switch (kind) {
    case TypeItems::key:
      return "key";
    case TypeItems::sneaker:
      return "sneaker";
    case TypeItems::magnet:
      return "magnet";
    case TypeItems::jetpack:
      return "jetpack";
    case TypeItems::trampoline:
      return "trampoline";
    case TypeItems::xpoint:
      return "xpoint";
    case TypeItems::hoverboard:
      return "hoverboard";
    case TypeItems::scoreBooster:
      return "scoreBooster";
    case TypeItems::headStart:
      return "headStart";
    case TypeItems::mysteryBox:
      return "mysteryBox";
    case TypeItems::hoverbike:
      return "hoverbike";
    case TypeItems::balloon:
      return "balloon";
    case TypeItems::roadBonus:
      return "roadBonus";
    case TypeItems::boxBonus:
      return "boxBonus";
    default:
      return "";
  }
}

// ---- icons ----

// A 64 x 64 picture: a disc of the kind's colour with white shapes on it.
engine::Sprite DrawIcon(const json& spec) {
  constexpr int kSize = 64;
  auto texture = std::make_shared<engine::Texture>(kSize, kSize);
  auto disc = [&](float cx, float cy, float r, Color c) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        if (dx * dx + dy * dy <= r * r) texture->SetPixel(x, y, c);
      }
  };
  disc(32, 32, 31, Color(0, 0, 0, 0.55f));
  disc(32, 32, 29, Hex(spec.value("color", "#808080")));
  for (const json& s : spec.value("shapes", json::array())) {
    const Color c = Hex(s.value("color", "#ffffff"));
    if (s.value("shape", "") == "circle") {
      disc(s.value("x", 0.0f), s.value("y", 0.0f), s.value("r", 1.0f), c);
      continue;
    }
    const int x0 = s.value("x", 0), y0 = s.value("y", 0);
    for (int y = y0; y < y0 + s.value("h", 0); ++y)
      for (int x = x0; x < x0 + s.value("w", 0); ++x) texture->SetPixel(x, y, c);
  }
  return engine::Sprite::Whole(texture);
}

// ---- timer panels ----

GameObject* PanelTemplate(engine::World& w, const std::string& name) {
  if (GameObject* made = w.FindTemplate(name)) return made;
  const json spec = Doc().value("panel", json::object());
  const json colors = spec.value("colors", json::object());
  const Vector3 size = Vec(spec.value("size", json()), {240, 56, 0});
  GameObject* t = w.CreateTemplate(name);
  auto* rect = t->AddComponent<engine::ui::RectTransform>();
  rect->SetPivot({0, 0});
  rect->SetSizeDelta({size.x, size.y});
  auto* back = t->AddComponent<engine::ui::Image>();
  back->SetColor(Hex(colors.value("back", "#182848")));
  back->SetRaycastTarget(false);
  auto* animator = t->AddComponent<engine::Animator>();
  for (const json& c : Doc().value("controllers", json::array())) {
    auto parsed = engine::ParseAnimatorController(c.dump());
    if (parsed && parsed.value->name == "PanelShowItem") animator->controller = parsed.value;
  }
  using ui::Place;
  const Place icon{{0, 0.5f}, {0, 0.5f}, {size.y - 6, size.y - 6}, {4, 0}, {0, 0.5f}};
  ui::Image(t, "Icon", icon, Color::White())->SetRaycastTarget(false);
  const Place bar{{0, 0.5f}, {0, 0.5f}, {size.x - size.y - 60, 20}, {size.y + 4, 0}, {0, 0.5f}};
  ui::Image(t, "RunTimeBack", bar, Hex(colors.value("barBack", "#0a1224")))
      ->SetRaycastTarget(false);
  engine::ui::Image* fill = ui::Image(t, "RunTime", bar, Hex(colors.value("bar", "#ffcc22")));
  fill->SetType(engine::ui::ImageType::Filled);
  fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
  fill->SetRaycastTarget(false);
  const Place number{{1, 0.5f}, {1, 0.5f}, {52, size.y}, {-4, 0}, {1, 0.5f}};
  ui::Label(t, "Number", number, "", 30, Hex(colors.value("number", "#ffffff")),
            engine::ui::TextAnchor::MiddleRight)
      ->SetRaycastTarget(false);
  return t;
}

// ---- screen effects ----

GameObject* ScreenEffect(engine::World& w, GameObject& camera, const char* name) {
  const json spec = Doc()["screenEffects"].value(name, json::object());
  GameObject* o = w.CreateObject(name, &camera);
  if (spec.contains("at"))
    o->transform().SetLocalPosition(camera.transform().InverseTransformPoint(Vec(spec["at"])));
  BuildParts(w, *o, spec.value("parts", json::array()));
  if (ParticleEffect* effect = AddEffect(*o, spec.value("effect", json::object())))
    effect->playOnEnable = true;  // shown by switching it on
  o->SetActive(false);
  return o;
}

}  // namespace

// ---- pickups ----

TypeItems PickupKind(const std::string& name) {
  for (int k = 0; k <= static_cast<int>(TypeItems::endTunner); ++k)
    if (name == KindName(static_cast<TypeItems>(k))) return static_cast<TypeItems>(k);
  return TypeItems::coin;
}

GameObject* BuildCoin(engine::World& w, GameObject* parent, Vector3 at, bool inAir) {
  const json spec = Doc().value("coin", json::object());
  GameObject* coin = w.CreateObject("Coin", parent);
  coin->transform().SetLocalPosition(at);
  auto* item = coin->AddComponent<ItemInformation>();
  item->typeItem = TypeItems::coin;
  item->heightItem = inAir;
  auto* box = coin->AddComponent<engine::BoxCollider>();
  box->SetSize({1.4f, 1.4f, 1.0f});
  box->SetTrigger(true);
  GameObject* face = w.CreateObject("Face", coin);
  face->transform().SetLocalScale(Vec(spec.value("face", json()), {1.0f, 0.08f, 1.0f}));
  face->transform().SetLocalEulerAngles({90, 0, 0});
  face->AddComponent<engine::MeshRenderer>(engine::MeshKind::Cylinder,
                                           Paint(spec.value("color", "#ffcc22"), false));
  return coin;
}

void BuildPickupModel(engine::World& w, GameObject& item, TypeItems kind) {
  const std::string name = KindName(kind);
  const json& pickups = Doc()["pickups"];
  if (kind == TypeItems::roadBonus) {
    // The way into the bonus road lies under a sinking platform: it must catch the hero however
    // far the track has moved while he falls.
    if (auto* box = item.GetComponent<engine::BoxCollider>())
      box->SetSize(Vec(Doc().value("roadBonusTrigger", json()), {4.6f, 3, 14}));
    return;
  }
  if (!pickups.contains(name)) return;
  const json spin = Doc().value("spin", json::object());
  const auto still = spin.value("still", std::vector<std::string>{});
  if (std::find(still.begin(), still.end(), name) != still.end()) {
    BuildParts(w, item, pickups[name]);
    return;
  }
  GameObject* turning = w.CreateObject("Spin", &item);
  BuildParts(w, *turning, pickups[name]);
  auto* effect = turning->AddComponent<ParticleEffect>();
  effect->spread = 0;
  effect->endScale = 1;
  effect->duration = 1;
  effect->loop = true;
  effect->playOnEnable = true;
  effect->spinSpeed = spin.value("degreesPerSecond", 120.0f);
}

// ---- templates ----

void BuildItemTemplates(engine::World& w) {
  const json& doc = Doc();
  for (const json& p : doc.value("powerUps", json::array())) BuildModelTemplate(w, p);

  GameObject* firstBoard = nullptr;
  auto* list = w.FindObjectOfType<ListCharacterUse>(true);
  for (const json& b : doc.value("hoverboards", json::array())) {
    const bool made = w.FindTemplate(b.value("template", "")) != nullptr;
    GameObject* board = BuildModelTemplate(w, b);
    if (!firstBoard) firstBoard = board;
    if (!made) {
      auto* skis = board->AddComponent<SkisController>();
      skis->idSkis = b.value("code", "001");
      skis->costSkis = b.value("cost", 10000.0f);
      const auto sparks = b.value("sparks", std::vector<std::string>{});
      auto* grind = board->AddComponent<PlaySparksSkis>();
      if (sparks.size() == 2) {
        if (GameObject* l = board->Find(sparks[0]))
          grind->parLeft = l->GetComponent<ParticleEffect>();
        if (GameObject* r = board->Find(sparks[1]))
          grind->parRight = r->GetComponent<ParticleEffect>();
      }
    }
    if (list && std::none_of(list->listSkisUse.begin(), list->listSkisUse.end(),
                             [&](const engine::Ref<GameObject>& r) { return r.get() == board; }))
      list->listSkisUse.emplace_back(board);
  }

  // Every character gets a node for the board it rides and a spare board on its back.
  const json characters = doc.value("characters", json::object());
  const json bone = characters.value("boneSkis", json::object());
  const json spare = characters.value("spareSkis", json::object());
  std::vector<GameObject*> templates;
  if (list)
    for (const engine::Ref<GameObject>& c : list->listHeroUse)
      if (c) templates.push_back(c.get());
  if (GameObject* first = HeroTemplate(w, "001");
      first && std::find(templates.begin(), templates.end(), first) == templates.end())
    templates.push_back(first);
  for (GameObject* character : templates) {
    auto* hero = character->GetComponent<HeroController>();
    GameObject& t = *character;
    if (!hero || t.FindDeep("BoneSkis")) continue;
    if (!hero->mySkis) hero->mySkis = firstBoard;
    GameObject* bodyNode = t.Find(bone.value("parent", "Model"));
    GameObject* spareParent = t.Find(spare.value("parent", "Model/Hips"));
    if (!bodyNode || !spareParent) continue;
    GameObject* boneSkis = w.CreateObject("BoneSkis", bodyNode);
    boneSkis->transform().SetLocalPosition(Vec(bone.value("position", json())));
    GameObject* back = w.CreateObject("SpareSkis", spareParent);
    back->transform().SetLocalPosition(Vec(spare.value("position", json())));
    back->transform().SetLocalEulerAngles(Vec(spare.value("rotation", json())));
    back->transform().SetLocalScale(Vec(spare.value("scale", json()), {1, 1, 1}));
    if (!doc["hoverboards"].empty()) {
      // The board's own parts, without its effects.
      json parts = json::array();
      for (const json& p : doc["hoverboards"][0].value("parts", json::array()))
        if (!p.contains("parent") && p.contains("mesh")) parts.push_back(p);
      BuildParts(w, *back, parts);
    }
    back->SetActive(false);
    auto* check = t.AddComponent<CheckUseSkis>();
    check->boneControllSkis = boneSkis;
    check->meshShowSkis = back;
  }
}

void BuildItemPools(engine::World& w, GameObject& poolOthers) {
  auto* high = poolOthers.GetComponent<HighItemsController>();
  if (!high) high = poolOthers.AddComponent<HighItemsController>();
  if (!high->listCoins.empty()) return;
  const json pools = Doc().value("pools", json::object());
  // At the height of the hero's body at the top of a flight.
  high->heighItems = pools.value("trailHeight", high->heighItems);
  GameObject* trail = w.CreateObject("Trail", &poolOthers);
  for (int i = 0; i < pools.value("trailCoins", 30); ++i) {
    GameObject* coin = BuildCoin(w, trail, {}, true);
    coin->SetName("TrailCoin");
    coin->SetActive(false);
    high->listCoins.emplace_back(coin);
  }
  for (const std::string& name : pools.value("trailItems", std::vector<std::string>{})) {
    GameObject* o = w.CreateObject("TrailItem", trail);
    auto* item = o->AddComponent<ItemInformation>();
    item->typeItem = PickupKind(name);
    item->heightItem = true;
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize({1.8f, 1.8f, 1.8f});
    box->SetTrigger(true);
    BuildPickupModel(w, *o, item->typeItem);
    o->SetActive(false);
    high->listItems.emplace_back(o);
  }
  GameObject* effects = w.CreateObject("PickupEffects", &poolOthers);
  const json sparkles = pools.value("sparkles", json::object());
  for (int i = 0; i < sparkles.value("count", 10); ++i) {
    GameObject* o = w.CreateObject("Sparkle", effects);
    BuildParts(w, *o, sparkles.value("parts", json::array()));
    AddEffect(*o, sparkles.value("effect", json::object()));
    high->listParCoins.emplace_back(o);
  }
  for (auto [key, list] : {std::pair{"eatCoins", &high->listParEatCoins},
                           std::pair{"eatItems", &high->listParEatItems}}) {
    const json spec = pools.value(key, json::object());
    for (int i = 0; i < spec.value("count", 4); ++i) {
      GameObject* o = w.CreateObject(key, effects);
      BuildParts(w, *o, spec.value("parts", json::array()));
      AddEffect(*o, spec.value("effect", json::object()));
      o->AddComponent<PlayParticle>()->audioPlay = PickupSound(spec.value("sound", ""));
      list->emplace_back(o);
    }
  }
}

void ConfigureItemScene(engine::World& w, PageMainGame& page, ListResourcesGame& assets) {
  BuildItemTemplates(w);
  const std::map<std::string, ObjectRef PageMainGame::*> fields = {
      {"itemShoeLeft", &PageMainGame::itemShoeLeft},
      {"itemShoeRight", &PageMainGame::itemShoeRight},
      {"itemMagnet", &PageMainGame::itemMagnet},
      {"itemRocket", &PageMainGame::itemRocket},
      {"itemCable", &PageMainGame::itemCable}};
  for (const json& p : Doc().value("powerUps", json::array()))
    if (auto it = fields.find(p.value("field", "")); it != fields.end())
      page.*(it->second) = w.FindTemplate(p.value("template", ""));

  GameObject& camera = page.gameObject();
  page.parSpeedFly = ScreenEffect(w, camera, "parSpeedFly");
  page.parReborn = ScreenEffect(w, camera, "parReborn");
  page.parSkisCollider = ScreenEffect(w, camera, "parSkisCollider");
  if (auto* follow = camera.GetComponent<CameraController>())
    follow->crashBurst = ScreenEffect(w, camera, "parCrash");

  Modules::panelShowEatItemsLeft = PanelTemplate(w, "PanelShowEatItemsLeft");
  Modules::panelShowEatItemsRight = PanelTemplate(w, "PanelShowEatItemsRight");
  if (GameObject* container = page.containMesItems.get()) {
    // Centred at the foot of the screen, so the columns at x -490 and 250 (in panel units) fall
    // to the left and right of the screen's middle, under the item buttons.
    const json spec = Doc().value("panel", json::object());
    auto* rect = container->GetComponent<engine::ui::RectTransform>();
    if (!rect) rect = container->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0.5f, 0}, {0.5f, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, spec.value("containerY", 14.0f)});
    const float scale = spec.value("containerScale", 0.45f);
    container->transform().SetLocalScale({scale, scale, 1});
  }

  const json icons = Doc().value("icons", json::object());
  assets.listIconItem.clear();
  for (const json& icon : icons.value("item", json::array()))
    assets.listIconItem.push_back(DrawIcon(icon));
  if (icons.contains("headStart")) assets.iconHeadStart = DrawIcon(icons["headStart"]);
  if (icons.contains("scoreBooster")) assets.iconScoreBooster = DrawIcon(icons["scoreBooster"]);
}

}  // namespace content
