/*
 * Makes the game's items out of items.json: power-up models, hoverboards, coins and pickups, pools
 * of effects, timer panels, screen effects and icons. ConfigureItemScene has BuildItemTemplates
 * make the templates, then finds them by name to fill the shared fields of Modules. BuildItemPools
 * separately fills the flight trail and the effect lists of HighItemsController. Most models go
 * through BuildParts first and AddEffect after it, because effects name parts that must already
 * exist. Templates are looked up by name before they are made, so repeated calls share them;
 * character templates have to exist before boards can be fitted to them.
 */
#include "ItemContent.h"

#include <map>

#include "Controllers.h"
#include "DataReader.h"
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
#include "pages/ChangeMeshHoverboard.h"
#include "roof/PageMainGame.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Fetched by name at each use, so the functions here share no document variable and can be called
// without one being passed in.
DataNode Doc() {
  return DataDocument("items.json");
}

// Takes "#RRGGBB", the pairs starting at offsets 1, 3 and 5: "#FF8000" gives 255, 128, 0. A text
// of another length or without the # gives white.
Color Hex(const std::string& hex) {
  if (hex.size() != 7 || hex[0] != '#') return Color::White();
  auto byte = [&](int i) { return std::stoi(hex.substr(static_cast<size_t>(i), 2), nullptr, 16); };
  return Color::Bytes(byte(1), byte(3), byte(5));
}

// Materials shared by every copy: one per colour and shader.
std::shared_ptr<engine::Material> Paint(const std::string& hex, bool unlit) {
  static std::map<std::string, std::shared_ptr<engine::Material>> cache;
  // The key is the text as written plus the shader, so "#FFD000" lit and unlit are two materials,
  // and "#ffd000" is another. Since copies share a material, a change made to it shows on all of
  // them.
  auto& m = cache[hex + (unlit ? "/unlit" : "")];
  if (!m)
    m = engine::Material::Create("Item" + hex, Hex(hex),
                                 unlit ? engine::ShaderKind::Unlit : engine::ShaderKind::Lit);
  return m;
}

// Parts in list order (parents first); a part's parent is a path inside `root` (none: `root`),
// and a part without a mesh is only a node.
void BuildParts(engine::World& w, GameObject& root, const std::vector<DataNode>& parts) {
  for (const DataNode& p : parts) {
    const std::string parentPath = Optional<std::string>(p, "parent", "");
    GameObject* parent = parentPath.empty() ? &root : root.Find(parentPath);
    // The search sees only the parts made so far, so a parent listed after its child is not found;
    // the order in the data matters.
    if (!parent) p.Fail("parent", "names no part made before it: '" + parentPath + "'");
    GameObject* o = w.CreateObject(Required<std::string>(p, "name"), parent);
    o->transform().SetLocalPosition(Optional<Vector3>(p, "position", {}));
    o->transform().SetLocalEulerAngles(Optional<Vector3>(p, "rotation", {}));
    o->transform().SetLocalScale(Optional<Vector3>(p, "scale", {1, 1, 1}));
    if (p.Has("mesh"))
      o->AddComponent<engine::MeshRenderer>(
          engine::MeshKindFromName(Required<std::string>(p, "mesh")),
          Paint(Required<std::string>(p, "color"), Optional<bool>(p, "unlit", false)));
  }
}

// A particle stand-in on the node it names (empty: `root` itself). Looping effects play whenever
// their object is on; the others rest hidden until played.
ParticleEffect* AddEffect(GameObject& root, const DataNode& e) {
  // Has to run after BuildParts: the node is looked up by name, and only children that exist by
  // now are hidden below.
  const std::string node = Optional<std::string>(e, "node", "");
  GameObject* o = node.empty() ? &root : root.Find(node);
  if (!o) e.Fail("node", "names no part of the model: '" + node + "'");
  auto* effect = o->AddComponent<ParticleEffect>();
  effect->duration = Required<float>(e, "duration");
  effect->spread = Required<float>(e, "spread");
  effect->rise = Required<float>(e, "rise");
  effect->endScale = Required<float>(e, "endScale");
  effect->loop = Required<bool>(e, "loop");
  effect->playOnEnable = effect->loop;
  // Only the children are switched off. The node itself stays active, so a mesh sitting directly
  // on it would still show.
  if (!effect->loop)
    for (size_t i = 0; i < o->childCount(); ++i) o->GetChild(i)->SetActive(false);
  return effect;
}

// A model without an "effects" list is fine and gets none.
void AddEffects(GameObject& root, const DataNode& spec) {
  for (const DataNode& e : spec.EachOptional("effects")) AddEffect(root, e);
}

// The component is added even when there is no "attach" list; the model then simply carries an
// empty record.
void AddAttachments(GameObject& model, const DataNode& spec) {
  auto* records = model.AddComponent<ItemAddHero>();
  for (const DataNode& a : spec.EachOptional("attach"))
    records->setupItem.emplace_back(Required<std::string>(a, "body"),
                                    Required<std::string>(a, "bone"), Required<Vector3>(a, "point"),
                                    Optional<Vector3>(a, "angle", {}),
                                    Optional<Vector3>(a, "scale", {1, 1, 1}));
}

// The magnet is optional as a whole, but once the field is there, its type, radius, speed and end
// are all required.
void AddMagnet(GameObject& model, const DataNode& spec) {
  const std::optional<DataNode> m = spec.OptionalField("magnet");
  if (!m) return;
  auto* magnet = model.AddComponent<MagnetController>();
  const std::string type = Required<std::string>(*m, "type");
  // Checked first because the choice below ends in `magnet` for whatever is neither of the other
  // two; a misspelt type would otherwise pass as one.
  if (type != "sneaker" && type != "hoverboard" && type != "magnet")
    m->Fail("type", "should be \"magnet\", \"sneaker\" or \"hoverboard\", not '" + type + "'");
  magnet->typeMagnet = type == "sneaker"      ? TypeMagnet::sneaker
                       : type == "hoverboard" ? TypeMagnet::hoverboard
                                              : TypeMagnet::magnet;
  magnet->radiusMagnet = Required<float>(*m, "radius");
  magnet->speedMove = Required<float>(*m, "speed");
  magnet->radiusEnd = Required<float>(*m, "end");
}

// The name decides: when a template of that name exists it is returned untouched, so two entries
// with the same name share the model of the first. Parts come before effects, which look their
// nodes up among them.
GameObject* BuildModelTemplate(engine::World& w, const DataNode& spec) {
  const std::string name = Required<std::string>(spec, "template");
  if (GameObject* made = w.FindTemplate(name)) return made;
  GameObject* t = w.CreateTemplate(name);
  BuildParts(w, *t, spec.Each("parts"));
  AddEffects(*t, spec);
  AddAttachments(*t, spec);
  AddMagnet(*t, spec);
  if (spec.Has("sound")) {
    // Its sound plays when the hero puts it on; the model stays until the power-up ends.
    auto* sound = t->AddComponent<DestroyParticle>();
    sound->sound = PickupSound(Required<std::string>(spec, "sound"));
    sound->timeMore = -1;
  }
  return t;
}

// These names are the keys under "pickups" in the data and the words that PickupKind turns back
// into kinds, so a new kind needs its case here before either can use it. Kinds left to `default`,
// coin among them, give an empty text.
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
engine::Sprite DrawIcon(const DataNode& spec) {
  // Shapes are given in pixels, not in fractions of the side as on the icons' Canvas. SetPixel
  // replaces what was there instead of blending, so later shapes in the list win and edges stay
  // hard.
  constexpr int kSize = 64;
  auto texture = std::make_shared<engine::Texture>(kSize, kSize);
  auto disc = [&](float cx, float cy, float r, Color c) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Measured from the middle of the pixel, hence the 0.5.
        const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        if (dx * dx + dy * dy <= r * r) texture->SetPixel(x, y, c);
      }
  };
  // The dark disc is drawn 2 pixels larger than the coloured one that replaces its middle, which
  // leaves a dark rim.
  disc(32, 32, 31, Color(0, 0, 0, 0.55f));
  disc(32, 32, 29, Hex(Required<std::string>(spec, "color")));
  for (const DataNode& s : spec.Each("shapes")) {
    const Color c = Hex(Required<std::string>(s, "color"));
    if (Required<std::string>(s, "shape") == "circle") {
      disc(Required<float>(s, "x"), Required<float>(s, "y"), Required<float>(s, "r"), c);
      continue;
    }
    // Whatever is not a "circle" is read as a rectangle in whole pixels: x 10 with w 4 fills
    // columns 10 to 13.
    const int x0 = Required<int>(s, "x"), y0 = Required<int>(s, "y");
    const int w = Required<int>(s, "w"), h = Required<int>(s, "h");
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) texture->SetPixel(x, y, c);
  }
  return engine::Sprite::Whole(texture);
}

// ---- timer panels ----

// Width and height in panel units.
Vector3 PanelSize(const DataNode& panel) {
  const engine::Vector2 size = Required<engine::Vector2>(panel, "size");
  return {size.x, size.y, 0};
}

// The left and right panels come from the same data and differ only in their template name.
GameObject* PanelTemplate(engine::World& w, const std::string& name) {
  if (GameObject* made = w.FindTemplate(name)) return made;
  const DataNode spec = Doc().Object("panel");
  const DataNode colors = spec.Object("colors");
  const Vector3 size = PanelSize(spec);
  GameObject* t = w.CreateTemplate(name);
  auto* rect = t->AddComponent<engine::ui::RectTransform>();
  rect->SetPivot({0, 0});
  rect->SetSizeDelta({size.x, size.y});
  auto* back = t->AddComponent<engine::ui::Image>();
  back->SetColor(Hex(Required<std::string>(colors, "back")));
  back->SetRaycastTarget(false);
  auto* animator = t->AddComponent<engine::Animator>();
  // This inner `name` is the controller's and hides the parameter, so both panels get the
  // "PanelShowItem" controller whatever they are called themselves.
  for (const auto& [name, controller] : ReadControllers(Doc()))
    if (name == "PanelShowItem") animator->controller = controller;
  using ui::Place;
  // The three places are fitted to each other. In a panel of 300 by 60, for example, the icon runs
  // from x 4 to 58, the bar from 64 to 244 and the number from 244 to 296; a change to one width
  // has to be carried over to its neighbour.
  const Place icon{{0, 0.5f}, {0, 0.5f}, {size.y - 6, size.y - 6}, {4, 0}, {0, 0.5f}};
  ui::Image(t, "Icon", icon, Color::White())->SetRaycastTarget(false);
  const Place bar{{0, 0.5f}, {0, 0.5f}, {size.x - size.y - 60, 20}, {size.y + 4, 0}, {0, 0.5f}};
  ui::Image(t, "RunTimeBack", bar, Hex(Required<std::string>(colors, "barBack")))
      ->SetRaycastTarget(false);
  // Takes the same place as its back, so the back shows wherever the fill has run out. The
  // horizontal fill lets the bar shorten without changing the size of its rectangle.
  engine::ui::Image* fill = ui::Image(t, "RunTime", bar, Hex(Required<std::string>(colors, "bar")));
  fill->SetType(engine::ui::ImageType::Filled);
  fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
  fill->SetRaycastTarget(false);
  const Place number{{1, 0.5f}, {1, 0.5f}, {52, size.y}, {-4, 0}, {1, 0.5f}};
  ui::Label(t, "Number", number, "", 30, Hex(Required<std::string>(colors, "number")),
            engine::ui::TextAnchor::MiddleRight)
      ->SetRaycastTarget(false);
  return t;
}

// ---- screen effects ----

GameObject* ScreenEffect(engine::World& w, GameObject& camera, const char* name) {
  // "at" is a point in the world, turned into the camera's own space as the camera stands during
  // this call. The camera therefore has to be in its intended pose by now; afterwards the effect
  // keeps its offset and moves along with it.
  const DataNode spec = Doc().Object("screenEffects").Object(name);
  GameObject* o = w.CreateObject(name, &camera);
  // Without "at" it sits on the camera itself.
  if (spec.Has("at"))
    o->transform().SetLocalPosition(
        camera.transform().InverseTransformPoint(Required<Vector3>(spec, "at")));
  BuildParts(w, *o, spec.Each("parts"));
  // Needed for effects that do not loop, where AddEffect has just left this off.
  AddEffect(*o, spec.Object("effect"))->playOnEnable = true;  // shown by switching it on
  o->SetActive(false);
  return o;
}

}  // namespace

// ---- pickups ----

TypeItems PickupKind(const std::string& name) {
  // Searches with KindName's own table, so names are kept in one place for both directions. A name
  // that is not found comes back as coin, so a caller that must tell a wrong name from a coin has
  // to check for that itself.
  for (int k = 0; k <= static_cast<int>(TypeItems::endTunner); ++k)
    if (name == KindName(static_cast<TypeItems>(k))) return static_cast<TypeItems>(k);
  return TypeItems::coin;
}

// `at` is relative to the parent. `inAir` is only passed on as the item's `heightItem`, which
// BuildItemPools sets for the coins of the flight trail.
GameObject* BuildCoin(engine::World& w, GameObject* parent, Vector3 at, bool inAir) {
  const DataNode spec = Doc().Object("coin");
  GameObject* coin = w.CreateObject("Coin", parent);
  coin->transform().SetLocalPosition(at);
  auto* item = coin->AddComponent<ItemInformation>();
  item->typeItem = TypeItems::coin;
  item->heightItem = inAir;
  auto* box = coin->AddComponent<engine::BoxCollider>();
  box->SetSize({1.4f, 1.4f, 1.0f});
  box->SetTrigger(true);
  // The look sits on a child, so its scale and quarter turn do not touch the trigger on the coin
  // itself. The turn about x stands the flat cylinder on its edge like a coin.
  GameObject* face = w.CreateObject("Face", coin);
  face->transform().SetLocalScale(Required<Vector3>(spec, "face"));
  face->transform().SetLocalEulerAngles({90, 0, 0});
  face->AddComponent<engine::MeshRenderer>(engine::MeshKind::Cylinder,
                                           Paint(Required<std::string>(spec, "color"), false));
  return coin;
}

// Adds only the look below `item`; the ItemInformation and the trigger are the caller's work and
// should be there first, since the road bonus resizes an existing box and does not make one.
void BuildPickupModel(engine::World& w, GameObject& item, TypeItems kind) {
  const std::string name = KindName(kind);
  const DataNode pickups = Doc().Object("pickups");
  if (kind == TypeItems::roadBonus) {
    // The way into the bonus road lies under a sinking platform: it must catch the hero however
    // far the track has moved while he falls.
    if (auto* box = item.GetComponent<engine::BoxCollider>())
      box->SetSize(Required<Vector3>(Doc(), "roadBonusTrigger"));
    return;
  }
  // A kind without a look of its own is only its trigger.
  if (!pickups.Has(name)) return;
  const DataNode spin = Doc().Object("spin");
  const auto still = Required<std::vector<std::string>>(spin, "still");
  // Kinds listed under "still" get their parts directly on the item and do not turn.
  if (std::find(still.begin(), still.end(), name) != still.end()) {
    BuildParts(w, item, pickups.Each(name));
    return;
  }
  // Turning a child instead of the item keeps the trigger box from turning with the model.
  GameObject* turning = w.CreateObject("Spin", &item);
  BuildParts(w, *turning, pickups.Each(name));
  auto* effect = turning->AddComponent<ParticleEffect>();
  // No spread and an end scale of 1 leave the model's place and size alone, so the looping effect
  // serves only to spin it.
  effect->spread = 0;
  effect->endScale = 1;
  effect->duration = 1;
  effect->loop = true;
  effect->playOnEnable = true;
  effect->spinSpeed = Required<float>(spin, "degreesPerSecond");
}

// ---- templates ----

namespace {
// The shapes of the boards for the spare one on a character's back (each board's own parts,
// without its effects), listed by code on the template that hands them out.
GameObject* BuildBoardSkins(engine::World& w, const std::vector<DataNode>& boards) {
  // The list is filled only when the template is first made; boards passed in on a later call are
  // not added to it.
  if (GameObject* made = w.FindTemplate("ChangeMeshHoverboard")) return made;
  GameObject* check = w.CreateTemplate("ChangeMeshHoverboard");
  auto* change = check->AddComponent<ChangeMeshHoverboard>();
  for (const DataNode& b : boards) {
    const std::string code = Required<std::string>(b, "code");
    GameObject* shape = w.CreateTemplate("SkinHoverboard" + code);
    // Keeps only the meshes that hang directly on the board's root. A part with a parent is left
    // out, because BuildParts would look for that parent in the new shape, where a bare node has
    // been dropped.
    std::vector<DataNode> parts;
    for (const DataNode& p : b.Each("parts"))
      if (!p.Has("parent") && p.Has("mesh")) parts.push_back(p);
    BuildParts(w, *shape, parts);
    change->listHoverboard.emplace_back(code, shape);
  }
  return check;
}
}  // namespace

void LoadItemData() {
  Doc();
}

// May be called again: existing templates are reused, boards are not listed twice and fitted
// characters are skipped. Boards come before characters because the first board is what a
// character without one is given.
void BuildItemTemplates(engine::World& w) {
  const DataNode doc = Doc();
  for (const DataNode& p : doc.Each("powerUps")) BuildModelTemplate(w, p);

  GameObject* firstBoard = nullptr;
  auto* list = w.FindObjectOfType<ListCharacterUse>(true);
  const std::vector<DataNode> boards = doc.Each("hoverboards");
  for (const DataNode& b : boards) {
    // Asked before BuildModelTemplate, since afterwards the template exists in either case. It
    // keeps a second call from adding SkisController and PlaySparksSkis again.
    const bool made = w.FindTemplate(Required<std::string>(b, "template")) != nullptr;
    GameObject* board = BuildModelTemplate(w, b);
    if (!firstBoard) firstBoard = board;
    if (!made) {
      auto* skis = board->AddComponent<SkisController>();
      skis->idSkis = Required<std::string>(b, "code");
      skis->costSkis = Required<float>(b, "cost");
      skis->noteSkis = Required<int>(b, "note");
      if (Required<bool>(b, "sale")) skis->iconSale = ui::SaleBadge(w);
      // The two effect nodes of the grind sparks; none: the board does not spark.
      const auto sparks = Optional<std::vector<std::string>>(b, "sparks", {});
      auto* grind = board->AddComponent<PlaySparksSkis>();
      // Both names or nothing: a list of another length leaves the two sides unset. A named node
      // that the board lacks leaves just its own side unset.
      if (sparks.size() == 2) {
        if (GameObject* l = board->Find(sparks[0]))
          grind->parLeft = l->GetComponent<ParticleEffect>();
        if (GameObject* r = board->Find(sparks[1]))
          grind->parRight = r->GetComponent<ParticleEffect>();
      }
    }
    // Done for boards made earlier too, so a list that appears only after the first call still
    // gets them, each of them once.
    if (list && std::none_of(list->listSkisUse.begin(), list->listSkisUse.end(),
                             [&](const engine::Ref<GameObject>& r) { return r.get() == board; }))
      list->listSkisUse.emplace_back(board);
  }

  // Made before the characters are fitted, because each spare board below keeps a reference to it.
  GameObject* skins = BuildBoardSkins(w, boards);

  // Every character gets a node for the board it rides and a spare board on its back.
  const DataNode characters = doc.Object("characters");
  const DataNode bone = characters.Object("boneSkis");
  const DataNode spare = characters.Object("spareSkis");
  std::vector<GameObject*> templates;
  if (list)
    for (const engine::Ref<GameObject>& c : list->listHeroUse)
      if (c) templates.push_back(c.get());
  // Character "001" is fitted even when there is no list or the list leaves it out; the search
  // keeps it from being taken twice.
  if (GameObject* first = HeroTemplate(w, "001");
      first && std::find(templates.begin(), templates.end(), first) == templates.end())
    templates.push_back(first);
  for (GameObject* character : templates) {
    auto* hero = character->GetComponent<HeroController>();
    GameObject& t = *character;
    // "BoneSkis" doubles as the mark of a character already fitted, wherever it lies in the model;
    // renaming the node below without this check would fit characters again on the next call.
    if (!hero || t.FindDeep("BoneSkis")) continue;
    // A board the character already has is kept.
    if (!hero->mySkis) hero->mySkis = firstBoard;
    GameObject* bodyNode = t.Find(Required<std::string>(bone, "parent"));
    GameObject* spareParent = t.Find(Required<std::string>(spare, "parent"));
    // Both parents are checked before either node is made, so a model lacking one does not end up
    // with a "BoneSkis" and no spare board, which later calls would take for finished.
    if (!bodyNode || !spareParent) continue;
    GameObject* boneSkis = w.CreateObject("BoneSkis", bodyNode);
    boneSkis->transform().SetLocalPosition(Required<Vector3>(bone, "position"));
    GameObject* back = w.CreateObject("SpareSkis", spareParent);
    back->transform().SetLocalPosition(Required<Vector3>(spare, "position"));
    back->transform().SetLocalEulerAngles(Optional<Vector3>(spare, "rotation", {}));
    back->transform().SetLocalScale(Optional<Vector3>(spare, "scale", {1, 1, 1}));
    // It takes the look of the board in use each time it shows.
    back->AddComponent<AddChangeMesh>()->objectCheck = skins;
    back->SetActive(false);
    auto* check = t.AddComponent<CheckUseSkis>();
    check->boneControllSkis = boneSkis;
    check->meshShowSkis = back;
  }
}

void BuildItemPools(engine::World& w, GameObject& poolOthers) {
  auto* high = poolOthers.GetComponent<HighItemsController>();
  if (!high) high = poolOthers.AddComponent<HighItemsController>();
  // Coins in the list mean the pools were filled before; a later call stops here and leaves them
  // as they are.
  if (!high->listCoins.empty()) return;
  const DataNode pools = Doc().Object("pools");
  // At the height of the hero's body at the top of a flight.
  high->heighItems = Required<float>(pools, "trailHeight");
  // Coins and items of the trail are made once and switched off, ready to be placed and shown when
  // they are needed instead of being created during a flight.
  GameObject* trail = w.CreateObject("Trail", &poolOthers);
  const int trailCoins = Required<int>(pools, "trailCoins");
  for (int i = 0; i < trailCoins; ++i) {
    GameObject* coin = BuildCoin(w, trail, {}, true);
    coin->SetName("TrailCoin");
    coin->SetActive(false);
    high->listCoins.emplace_back(coin);
  }
  // One object per entry, so a name listed twice gives two of that item in the pool.
  for (const std::string& name : Required<std::vector<std::string>>(pools, "trailItems")) {
    GameObject* o = w.CreateObject("TrailItem", trail);
    auto* item = o->AddComponent<ItemInformation>();
    item->typeItem = PickupKind(name);
    item->heightItem = true;
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize({1.8f, 1.8f, 1.8f});
    box->SetTrigger(true);
    // Comes after the trigger is added, as BuildPickupModel may need to find it, and before the
    // item is switched off.
    BuildPickupModel(w, *o, item->typeItem);
    o->SetActive(false);
    high->listItems.emplace_back(o);
  }
  // Unlike the trail's objects, the effect objects stay active; AddEffect hides the children of
  // those that do not loop until they are played.
  GameObject* effects = w.CreateObject("PickupEffects", &poolOthers);
  const DataNode sparkles = pools.Object("sparkles");
  const int sparkleCount = Required<int>(sparkles, "count");
  for (int i = 0; i < sparkleCount; ++i) {
    GameObject* o = w.CreateObject("Sparkle", effects);
    BuildParts(w, *o, sparkles.Each("parts"));
    AddEffect(*o, sparkles.Object("effect"));
    high->listParCoins.emplace_back(o);
  }
  // The key serves as the name of the data entry and of the objects made from it, while the
  // pointer says which list they go to, so one loop fills both.
  for (auto [key, list] : {std::pair{"eatCoins", &high->listParEatCoins},
                           std::pair{"eatItems", &high->listParEatItems}}) {
    const DataNode spec = pools.Object(key);
    const int count = Required<int>(spec, "count");
    for (int i = 0; i < count; ++i) {
      GameObject* o = w.CreateObject(key, effects);
      BuildParts(w, *o, spec.Each("parts"));
      AddEffect(*o, spec.Object("effect"));
      o->AddComponent<PlayParticle>()->audioPlay =
          PickupSound(Required<std::string>(spec, "sound"));
      list->emplace_back(o);
    }
  }
}

// Expects Modules::containMesItems to be set if the panels' container is to be placed; without it
// that step is skipped and the rest still runs.
void ConfigureItemScene(engine::World& w, PageMainGame& page, ListResourcesGame& assets) {
  BuildItemTemplates(w);
  // Ties the "field" text of a power-up to the variable that receives its template. A text not in
  // this map is passed over, so a new power-up needs a line here as well as its entry in the data.
  const std::map<std::string, ObjectRef*> fields = {{"itemShoeLeft", &Modules::itemShoeLeft},
                                                    {"itemShoeRight", &Modules::itemShoeRight},
                                                    {"itemMagnet", &Modules::itemMagnet},
                                                    {"itemRocket", &Modules::itemRocket},
                                                    {"itemCable", &Modules::itemCable}};
  for (const DataNode& p : Doc().Each("powerUps"))
    if (auto it = fields.find(Required<std::string>(p, "field")); it != fields.end())
      *it->second = w.FindTemplate(Required<std::string>(p, "template"));

  // The page component sits on the main camera's object, so the screen effects made below become
  // the camera's children and follow it.
  GameObject& camera = page.gameObject();
  Modules::parSpeedFly = ScreenEffect(w, camera, "parSpeedFly");
  Modules::parReborn = ScreenEffect(w, camera, "parReborn");
  Modules::parSkisCollider = ScreenEffect(w, camera, "parSkisCollider");
  // The crash effect is made only when there is a CameraController to hold it; the other three go
  // to Modules in any case.
  if (auto* follow = camera.GetComponent<CameraController>())
    follow->crashBurst = ScreenEffect(w, camera, "parCrash");

  Modules::panelShowEatItemsLeft = PanelTemplate(w, "PanelShowEatItemsLeft");
  Modules::panelShowEatItemsRight = PanelTemplate(w, "PanelShowEatItemsRight");
  if (GameObject* container = Modules::containMesItems.get()) {
    // Centred at the foot of the screen, so the columns at x -490 and 250 (in panel units) fall
    // to the left and right of the screen's middle, under the item buttons.
    const DataNode spec = Doc().Object("panel");
    auto* rect = container->GetComponent<engine::ui::RectTransform>();
    if (!rect) rect = container->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors({0.5f, 0}, {0.5f, 0});
    rect->SetPivot({0.5f, 0});
    // With no size of its own the container is just a point at the middle of the bottom edge, from
    // which its children are offset.
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, Required<float>(spec, "containerY")});
    const float scale = Required<float>(spec, "containerScale");
    container->transform().SetLocalScale({scale, scale, 1});
  }

  const DataNode icons = Doc().Object("icons");
  // Emptied first, so a second call does not append the icons again. Their order is that of "item"
  // in the data, so moving an entry there changes the index of its icon.
  assets.listIconItem.clear();
  for (const DataNode& icon : icons.Each("item")) assets.listIconItem.push_back(DrawIcon(icon));
  assets.iconHeadStart = DrawIcon(icons.Object("headStart"));
  assets.iconScoreBooster = DrawIcon(icons.Object("scoreBooster"));
}

}  // namespace content
