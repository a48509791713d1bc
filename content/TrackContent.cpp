/*
 * Turns track.json into block templates for the pool and settings for the track controller.
 * ReadTrackSpec parses the data into a TrackSpec; MakeBlockTemplate then passes each object of a
 * block to BuildObject, which picks a builder by kind, and the builders share one BlockParts.
 * Order matters there: platforms record holes while they are built, and Ground cuts the lane beds
 * around them afterwards. ConfigureBlockPool and ConfigureTrackController each load the spec, and
 * the controller's scene indices count positions in the scene list that the pool fills in the same
 * file order. BuildFakeCity stands apart and builds a skyline from fixed numbers.
 */
#include "TrackContent.h"

#include <algorithm>
#include <cmath>

#include "DataReader.h"
#include "ItemContent.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/SoundSynth.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "floor/GameTuning.h"
#include "hero/ItemInformation.h"
#include "track/BarrierController.h"
#include "track/BonusRoadDown.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::Vector3;

// A length given in the data wins over the default of the kind. A coin line is measured from its
// first to its last coin plus 1: ten coins 2 apart give 19, and a count of 0 or 1 gives 1. Tunnel
// and Wall don't use this; without a length they span the whole block.
float TrackObjectSpec::Length() const {
  if (length > 0) return length;
  if (kind == "train" || kind == "movingTrain") return 20;
  if (kind == "platform") return 8;
  if (kind == "slow") return 1.5f;
  if (kind == "coins") return static_cast<float>(std::max(count - 1, 0)) * spacing + 1;
  return 1;
}

// Returns the first block with the code, or null. The pointer goes into `blocks`, so it is good
// only until that vector changes.
const BlockSpec* TrackSpec::Find(const std::string& code) const {
  for (const BlockSpec& b : blocks)
    if (b.code == code) return &b;
  return nullptr;
}

namespace {

constexpr float kRampLength = 8;
// Train bodies are centred at y 1.9, so they reach from 0.1 to 3.7; the ramp is raised by the same
// 0.1 to meet the roof edge.
constexpr float kTrainHeight = 3.6f;
// These numbers must stay in step with the names given in DefineGameLayers. The builders here put
// objects on the terrain and barrier layers only.
constexpr int kHeroLayer = 8, kNightLayer = 9, kTerrainLayer = 10, kBarrierLayer = 11;

// Values that most objects of a kind share, given once in the file.
struct ObjectDefaults {
  float coinSpacing = 0;
  float movingTrainSpeed = 0;
};

// Only the fields an object's kind uses are read; a field the kind needs is required, and the
// optional ones default to "nothing special" (no own length, always shown, on the ground).
TrackObjectSpec ParseObject(const DataNode& o, const ObjectDefaults& defaults) {
  TrackObjectSpec s;
  s.kind = Required<std::string>(o, "kind");
  // Tunnels and walls are placed across or beside the lanes, so a lane in their data is not read.
  const bool acrossLanes = s.kind == "tunnel" || s.kind == "wall";
  if (!acrossLanes) s.lane = Required<int>(o, "lane");
  // A wall without z runs along the middle of its block.
  s.z = s.kind == "wall" ? Optional<float>(o, "z", 0) : Required<float>(o, "z");
  s.length = Optional<float>(o, "length", 0);
  s.percent = Optional<int>(o, "percent", 100);
  s.height = Optional<float>(o, "height", 0);
  if (s.kind == "train") s.ramp = Optional<bool>(o, "ramp", false);
  if (s.kind == "wall") s.side = Required<int>(o, "side");
  if (s.kind == "coins") {
    s.count = Required<int>(o, "count");
    s.spacing = Optional<float>(o, "spacing", defaults.coinSpacing);
    s.arc = Optional<bool>(o, "arc", false);
  }
  if (s.kind == "item") s.item = Required<std::string>(o, "item");
  if (s.kind == "movingTrain")
    s.speedMove = Optional<float>(o, "speedMove", defaults.movingTrainSpeed);
  // An alternative is a full object and may have its own alternative, hence the recursion. The
  // vector serves as an optional: it holds at most one entry, and BuildObject reads only the
  // front.
  if (std::optional<DataNode> other = o.OptionalField("other"))
    s.other.push_back(ParseObject(*other, defaults));
  return s;
}

// ---- looks ----

Color Hex(const std::string& hex) {
  // Anything but seven characters starting with '#' gives white. "#c8302c" is read as three pairs
  // from positions 1, 3 and 5: 200, 48 and 44.
  if (hex.size() != 7 || hex[0] != '#') return Color::White();
  auto byte = [&](int i) { return std::stoi(hex.substr(static_cast<size_t>(i), 2), nullptr, 16); };
  return Color::Bytes(byte(1), byte(3), byte(5));
}

// Materials shared by every copy: one per colour and shader.
std::shared_ptr<engine::Material> Paint(Color c,
                                        engine::ShaderKind shader = engine::ShaderKind::Lit) {
  // The cache keeps each material for the life of the process, and blocks share them, so changing
  // a returned material would change every mesh painted with it.
  static std::vector<
      std::pair<std::pair<Color, engine::ShaderKind>, std::shared_ptr<engine::Material>>>
      cache;
  for (const auto& [key, m] : cache)
    if (key.first == c && key.second == shader) return m;
  auto m = engine::Material::Create("Track", c, shader);
  cache.push_back({{c, shader}, m});
  return m;
}

// Makes only the visible part, placed relative to `parent`. Whatever the hero should touch gets
// its collider separately, through Box or Solid.
GameObject* Mesh(engine::World& w, GameObject* parent, const char* name, MeshKind mesh, Vector3 at,
                 Vector3 scale, Color color, engine::ShaderKind shader = engine::ShaderKind::Lit) {
  GameObject* o = w.CreateObject(name, parent);
  o->transform().SetLocalPosition(at);
  o->transform().SetLocalScale(scale);
  o->AddComponent<engine::MeshRenderer>(mesh, Paint(color, shader));
  return o;
}

// Size and centre are in the object's own space and grow with its scale. On an object made by Mesh
// with a box, {1, 1, 1} therefore covers the whole mesh, while on an unscaled object the size is
// in world units.
engine::BoxCollider* Box(GameObject* o, Vector3 size, Vector3 centre = {}, bool trigger = false) {
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(centre);
  box->SetTrigger(trigger);
  return box;
}

// A deterministic spread of numbers for decoration, so every copy of a block looks the same.
uint32_t Hash(const std::string& text, uint32_t salt) {
  // This is FNV-1a with the salt mixed into the start value; salt 0 gives the plain hash. The
  // unsigned arithmetic wraps by definition, so the result is the same on every platform.
  uint32_t h = 2166136261u ^ salt * 16777619u;
  for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

// `buildings` must not be empty, as Sides takes a remainder by its size. The size also sets the
// scale of the houses: more than three colours means a tall city, three or fewer means low
// buildings.
struct Theme {
  Color between, lane, rail, sleeper, kerb;
  std::vector<Color> buildings;
};

// Every name except "bonus" gives the city theme, a misspelt one included. The themes are static
// because BlockParts keeps a reference to the one returned.
const Theme& ThemeOf(const std::string& name) {
  static const Theme city{Hex("#3b3f48"),
                          Hex("#6e5c4a"),
                          Hex("#c4c8d0"),
                          Hex("#4a382c"),
                          Hex("#9a9a92"),
                          {Hex("#8c6f5a"), Hex("#6d7f91"), Hex("#a8a090"), Hex("#5f6b7a"),
                           Hex("#b07a5a"), Hex("#7b8c6a")}};
  static const Theme bonus{Hex("#3a2458"), Hex("#5a3a86"),
                           Hex("#ffcc33"), Hex("#2a1a40"),
                           Hex("#ffcc33"), {Hex("#ffb020"), Hex("#e070ff"), Hex("#40d0ff")}};
  return name == "bonus" ? bonus : city;
}

// Two saw tones, 311 and 370 Hz, start together and form a chord of 0.9 s in a clip of 1 s. It is
// made once, and all moving trains share it.
ClipRef HornClip() {
  static ClipRef horn = [] {
    engine::SynthTone a;
    a.wave = engine::Waveform::Saw;
    a.startHz = a.endHz = 311;
    a.seconds = 0.9f;
    a.volume = 0.35f;
    a.vibratoHz = 5;
    a.vibratoDepth = 0.01f;
    engine::SynthTone b = a;
    b.startHz = b.endHz = 370;
    return engine::SoundSynth::Sequence("TrainHorn", {{0, a}, {0, b}}, 1.0f);
  }();
  return horn;
}

// ---- builders ----

struct BlockParts {
  // The references and pointers here are borrowed; MakeBlockTemplate makes one BlockParts per
  // block on its stack, and only `holes` belongs to it.
  engine::World& w;
  GameObject* root;
  TerrainInformation* info;
  const Theme& theme;
  // z ranges (block coordinates) where a lane has no ground: the sinking platforms.
  std::vector<std::pair<int, std::pair<float, float>>> holes;
};

// Objects, beds, rails and sleepers all take their x from here, so they stay on the same centre
// lines. Ground lays lanes -1, 0 and 1.
float LaneX(int lane) {
  return GameTuning::LaneX(lane);
}

// The part of a barrier the hero touches: collider and barrier data on the barrier's layer.
BarrierInformation* Solid(engine::World& w, GameObject* group, const char* name, Vector3 size,
                          Vector3 centre) {
  GameObject* o = w.CreateObject(name, group);
  o->SetLayer(kBarrierLayer);
  Box(o, size, centre);
  auto* data = o->AddComponent<BarrierInformation>();
  // The collider sits on a child, so this link leads from the part that was hit back to the whole
  // barrier. The type of barrier is left at its default here, and callers that need another set it
  // on the returned data.
  data->parentBarrier = group;
  data->typeFalling = TypeFalling::front;
  return data;
}

// The group's origin lies on the ground at the middle of the barrier, and the parts are placed
// around it. `length` is passed separately because it can be more than the object's own length, as
// for a train with a ramp.
BarrierController* Group(BlockParts& p, GameObject* parent, const char* name,
                         const TrackObjectSpec& s, float length) {
  GameObject* g = p.w.CreateObject(name, parent);
  g->transform().SetLocalPosition({LaneX(s.lane), 0, s.z});
  auto* barrier = g->AddComponent<BarrierController>();
  barrier->lengthBarrier = length;
  barrier->percentShow = s.percent;
  return barrier;
}

GameObject* BuildObject(BlockParts& p, const TrackObjectSpec& s, bool alternative);

// Four boards of 0.7 are centred at -1.05, -0.35, 0.35 and 1.05, so they join without gaps into
// one 2.8 wide board with colours a, b, a, b.
void StripedBoard(engine::World& w, GameObject* g, float y, float height, Color a, Color b) {
  for (int i = 0; i < 4; ++i)
    Mesh(w, g, "Board", MeshKind::Box, {-1.05f + 0.7f * static_cast<float>(i), y, 0},
         {0.7f, height, 0.25f}, i % 2 ? b : a);
}

// The board hangs from about 0.63 to 1.08, but the collider reaches from the ground to 1.2, so
// there is no way through underneath.
GameObject* Low(BlockParts& p, GameObject* parent, const TrackObjectSpec& s) {
  BarrierController* b = Group(p, parent, "BarrierLow", s, s.Length());
  GameObject* g = &b->gameObject();
  for (float x : {-1.3f, 1.3f})
    Mesh(p.w, g, "Post", MeshKind::Box, {x, 0.55f, 0}, {0.2f, 1.1f, 0.2f}, Hex("#dddddd"));
  StripedBoard(p.w, g, 0.85f, 0.45f, Hex("#e03a2e"), Hex("#f4f4f4"));
  // Not a step to stand on: running into the board's foot is a crash, not a landing.
  Solid(p.w, g, "Collider", {3, 1.2f, 0.5f}, {0, 0.6f, 0})->typeBarrier = TypeBarrier::alwaysFall;
  return g;
}

// The collider covers y 1.8 to 3.3 only, which leaves the space beneath the board open. The posts
// are for show and reach the ground without a collider.
GameObject* High(BlockParts& p, GameObject* parent, const TrackObjectSpec& s) {
  BarrierController* b = Group(p, parent, "BarrierHigh", s, s.Length());
  GameObject* g = &b->gameObject();
  for (float x : {-1.45f, 1.45f})
    Mesh(p.w, g, "Post", MeshKind::Box, {x, 1.6f, 0}, {0.25f, 3.2f, 0.25f}, Hex("#303030"));
  StripedBoard(p.w, g, 2.55f, 1.1f, Hex("#ffc21a"), Hex("#202020"));
  Solid(p.w, g, "Collider", {3, 1.5f, 0.5f}, {0, 2.55f, 0})->typeBarrier = TypeBarrier::alwaysFall;
  return g;
}

// Looks only; Train and MovingTrain add a collider of the same size as the body. Windows and
// stripes stand out slightly from the sides at 1.5, as faces in the same plane would flicker.
void TrainBody(engine::World& w, GameObject* g, float length, Color body, Color stripe) {
  Mesh(w, g, "Body", MeshKind::Box, {0, 1.9f, 0}, {3, kTrainHeight, length}, body);
  Mesh(w, g, "Roof", MeshKind::Box, {0, 3.75f, 0}, {2.6f, 0.2f, length - 0.4f}, Hex("#9aa0a8"));
  for (float x : {-1.52f, 1.52f}) {
    Mesh(w, g, "Windows", MeshKind::Box, {x, 2.5f, 0}, {0.05f, 0.8f, length - 2}, Hex("#1c2430"));
    Mesh(w, g, "Stripe", MeshKind::Box, {x, 1.4f, 0}, {0.05f, 0.3f, length}, stripe);
  }
  for (float z : {-0.35f, 0.35f})
    Mesh(w, g, "Wheels", MeshKind::Box, {0, 0.12f, z * length}, {2.4f, 0.24f, 2.4f},
         Hex("#222222"));
}

GameObject* Train(BlockParts& p, GameObject* parent, const TrackObjectSpec& s) {
  const float length = s.Length();
  // There is one ramp, at the -z end, yet its length is counted twice because the group stays
  // centred on the train. A train of 20 gets 36, which reaches 18 each way, and -18 is just where
  // the ramp's foot lies.
  BarrierController* b = Group(p, parent, "Train", s, s.ramp ? length + 2 * kRampLength : length);
  GameObject* g = &b->gameObject();
  TrainBody(p.w, g, length, Hex("#c8302c"), Hex("#f0f0f0"));
  Solid(p.w, g, "Collider", {3, kTrainHeight, length}, {0, 1.9f, 0});
  if (s.ramp) {
    const float rampZ = -0.5f * length - 0.5f * kRampLength;
    Mesh(p.w, g, "Ramp", MeshKind::Wedge, {0, 0.5f * kTrainHeight + 0.1f, rampZ},
         {3, kTrainHeight, kRampLength}, Hex("#8a8f96"));
    // The slope as a thin box turned to climb towards +z; the hero treats it as ground.
    const float slope = std::atan2(kTrainHeight, kRampLength);
    // The slope needs its own object, since turning the group would turn the train as well. It is
    // filled in by hand because Solid makes an unturned box.
    GameObject* ramp = p.w.CreateObject("RampCollider", g);
    ramp->SetLayer(kBarrierLayer);
    ramp->transform().SetLocalPosition({0, 0.5f * kTrainHeight + 0.1f, rampZ});
    // The angle is converted from radians to degrees, and the minus sign lifts the +z end. A rise
    // of 3.6 over 8 gives about 24.2 degrees and a box about 8.77 long, the slope's full length.
    ramp->transform().SetLocalEulerAngles({-slope * 180.0f / 3.14159265f, 0, 0});
    Box(ramp, {3, 0.2f, std::hypot(kTrainHeight, kRampLength)});
    auto* data = ramp->AddComponent<BarrierInformation>();
    // Body and slope have different types but name the same parent, so both count as parts of one
    // barrier.
    data->typeBarrier = TypeBarrier::neverFall;
    data->parentBarrier = g;
  }
  return g;
}

// Speed, horn and lamps are only handed to the BarrierController here; nothing in this builder
// moves the train. The front and its lamps are on the -z end, and a ramp is not supported.
GameObject* MovingTrain(BlockParts& p, GameObject* parent, const TrackObjectSpec& s) {
  const float length = s.Length();
  BarrierController* b = Group(p, parent, "MovingTrain", s, length);
  b->speedMove = s.speedMove;
  b->audioHorn = HornClip();
  GameObject* g = &b->gameObject();
  TrainBody(p.w, g, length, Hex("#2a5cc8"), Hex("#ffd21a"));
  Mesh(p.w, g, "Front", MeshKind::Box, {0, 1.9f, -0.5f * length - 0.05f}, {2.8f, 3.2f, 0.1f},
       Hex("#ffd21a"));
  // The lamps and the warning bar hang under one object, so they can be switched together through
  // listLights; they start switched off.
  GameObject* lights = p.w.CreateObject("Lights", g);
  for (float x : {-0.9f, 0.9f})
    Mesh(p.w, lights, "Lamp", MeshKind::Sphere, {x, 2.9f, -0.5f * length - 0.15f},
         {0.55f, 0.55f, 0.2f}, Hex("#fff3a0"), engine::ShaderKind::Unlit);
  Mesh(p.w, lights, "Warning", MeshKind::Box, {0, 3.5f, -0.5f * length - 0.15f}, {1.6f, 0.2f, 0.1f},
       Hex("#ff3020"), engine::ShaderKind::Unlit);
  lights->SetActive(false);
  b->listLights = lights;
  Solid(p.w, g, "Collider", {3, kTrainHeight, length}, {0, 1.9f, 0});
  return g;
}

GameObject* Slow(BlockParts& p, GameObject* parent, const TrackObjectSpec& s) {
  BarrierController* b = Group(p, parent, "Slow", s, s.Length());
  GameObject* g = &b->gameObject();
  for (float x : {-0.65f, 0.65f})
    Mesh(p.w, g, "Crate", MeshKind::Box, {x, 0.45f, 0}, {1.2f, 0.9f, s.Length()}, Hex("#d98a2b"));
  Mesh(p.w, g, "Band", MeshKind::Box, {0, 0.92f, 0}, {2.5f, 0.08f, s.Length() * 0.4f},
       Hex("#6a3f12"));
  // Solid marks every barrier as a front fall, so both types are replaced here for an obstacle
  // that slows the hero.
  BarrierInformation* data = Solid(p.w, g, "Collider", {2.6f, 1, s.Length()}, {0, 0.5f, 0});
  data->typeBarrier = TypeBarrier::slowSpeed;
  data->typeFalling = TypeFalling::back;
  return g;
}

// The platform stands for good (in the menu and the tutorial too, where barriers give way, it
// must not leave a hole); its own component puts it back in place each time the block is laid.
GameObject* Platform(BlockParts& p, const TrackObjectSpec& s) {
  const float length = s.Length();
  // It hangs from the block's root and not from the displays, and gets no BarrierController. Its
  // percentage goes to BonusRoadDown instead.
  GameObject* g = p.w.CreateObject("SinkingPlatform", p.root);
  g->transform().SetLocalPosition({LaneX(s.lane), 0, s.z});
  GameObject* slab =
      Mesh(p.w, g, "Slab", MeshKind::Box, {0, -0.25f, 0}, {4.8f, 0.6f, length}, Hex("#8a3cc8"));
  slab->SetLayer(kTerrainLayer);
  Box(slab, {1, 1, 1});  // the unit box scaled with the slab
  auto* down = slab->AddComponent<BonusRoadDown>();
  down->parentTran = g;
  down->percentPlay = s.percent;
  for (float x : {-2.3f, 2.3f})
    Mesh(p.w, g, "Edge", MeshKind::Box, {x, 0.08f, 0}, {0.2f, 0.1f, length}, Hex("#ffcc33"));
  for (float z : {-0.25f, 0.25f})
    Mesh(p.w, g, "Mark", MeshKind::Box, {0, 0.07f, z * length}, {2.4f, 0.06f, 0.6f}, Hex("#ffcc33"),
         engine::ShaderKind::Unlit);
  // Ground leaves out the lane's bed over this range, so that nothing solid remains beneath the
  // slab when it sinks. A platform at z 10 with length 8 records 6 to 14.
  p.holes.push_back({s.lane, {s.z - 0.5f * length, s.z + 0.5f * length}});
  return g;
}

// An unknown name is logged and becomes a coin, so a typing error in the data doesn't stop the
// block from loading. The tunnel markers are missing from the table because Tunnel sets their
// kinds itself.
TypeItems ItemKind(const std::string& name) {
  static const std::pair<const char*, TypeItems> kinds[] = {
      {"coin", TypeItems::coin},
      {"key", TypeItems::key},
      {"sneaker", TypeItems::sneaker},
      {"magnet", TypeItems::magnet},
      {"jetpack", TypeItems::jetpack},
      {"trampoline", TypeItems::trampoline},
      {"xpoint", TypeItems::xpoint},
      {"hoverboard", TypeItems::hoverboard},
      {"mysteryBox", TypeItems::mysteryBox},
      {"hoverbike", TypeItems::hoverbike},
      {"balloon", TypeItems::balloon},
      {"missions", TypeItems::missions},
      {"challenge", TypeItems::challenge},
      {"roadBonus", TypeItems::roadBonus},
      {"scoreBooster", TypeItems::scoreBooster},
      {"headStart", TypeItems::headStart},
      {"boxBonus", TypeItems::boxBonus}};
  for (const auto& [n, kind] : kinds)
    if (name == n) return kind;
  engine::Log::Warning("content: unknown item kind '" + name + "'");
  return TypeItems::coin;
}

GameObject* Coin(engine::World& w, GameObject* line, Vector3 at) {
  return BuildCoin(w, line, at, false);
}

GameObject* Coins(BlockParts& p, GameObject* parent, const TrackObjectSpec& s) {
  GameObject* line = p.w.CreateObject("CoinLine", parent);
  line->transform().SetLocalPosition({LaneX(s.lane), 0, s.z});
  // Coins are spread evenly around the line's origin. In an arc of five, half is 2 and t runs -1,
  // -0.5, 0, 0.5, 1, which lifts them by 0, 2.4, 3.2, 2.4 and 0. A single coin has half 0; the
  // test below avoids dividing by it and puts the coin at the top of the arc.
  const float half = 0.5f * static_cast<float>(s.count - 1);
  for (int i = 0; i < s.count; ++i) {
    const float t = half > 0 ? (static_cast<float>(i) - half) / half : 0;  // -1 .. 1
    const float rise = s.arc ? 3.2f * (1 - t * t) : 0;
    Coin(p.w, line, {0, 1.1f + s.height + rise, (static_cast<float>(i) - half) * s.spacing});
  }
  return line;
}

GameObject* Item(BlockParts& p, GameObject* parent, const TrackObjectSpec& s) {
  GameObject* o = p.w.CreateObject("Item", parent);
  o->transform().SetLocalPosition({LaneX(s.lane), 1.4f + s.height, s.z});
  auto* item = o->AddComponent<ItemInformation>();
  item->typeItem = ItemKind(s.item);
  item->percentShow = s.percent;
  // A trigger, so the hero passes through it. With no extra height it covers y 0.5 to 2.3.
  Box(o, {1.8f, 1.8f, 1.8f}, {}, true);
  BuildPickupModel(p.w, *o, item->typeItem);
  return o;
}

// The tunnel's roof and walls stand for good; its markers are pickups the hero runs through.
void Tunnel(BlockParts& p, const TrackObjectSpec& s, GameObject* displays) {
  const float length = s.length > 0 ? s.length : p.info->lengthTerrain;
  GameObject* t = p.w.CreateObject("Tunnel", p.root);
  t->transform().SetLocalPosition({0, 0, s.z});
  GameObject* roof =
      Mesh(p.w, t, "Roof", MeshKind::Box, {0, 8.6f, 0}, {20, 1.2f, length}, Hex("#4a4d55"));
  roof->SetLayer(kTerrainLayer);  // the ceiling probe forbids the hoverbike under it
  Box(roof, {1, 1, 1});
  for (float x : {-9.6f, 9.6f})
    Mesh(p.w, t, "Side", MeshKind::Box, {x, 4.1f, 0}, {0.8f, 8.2f, length}, Hex("#5a5e66"));
  Mesh(p.w, t, "Portal", MeshKind::Box, {0, 9.6f, -0.5f * length}, {21, 1.4f, 1.2f},
       Hex("#2e3038"));
  for (float x : {-3.0f, 3.0f})
    Mesh(p.w, t, "Light", MeshKind::Box, {x, 7.95f, 0}, {0.4f, 0.1f, length - 2}, Hex("#ffe8a0"),
         engine::ShaderKind::Unlit);
  // The markers are children of the displays and not of the tunnel object, so their z is in block
  // coordinates and must include s.z. A tunnel of 40 at z 5 has its entry at -15 and its exit at
  // 25.
  struct Marker {
    const char* name;
    TypeItems kind;
    float z;
  } markers[] = {{"TunnelEntry", TypeItems::startTunner, s.z - 0.5f * length},
                 {"TunnelExit", TypeItems::endTunner, s.z + 0.5f * length}};
  for (const Marker& m : markers) {
    GameObject* o = p.w.CreateObject(m.name, displays);
    o->transform().SetLocalPosition({0, 3, m.z});
    o->AddComponent<ItemInformation>()->typeItem = m.kind;
    Box(o, {15, 6, 1}, {}, true);
  }
}

void Wall(BlockParts& p, const TrackObjectSpec& s) {
  const float length = s.length > 0 ? s.length : p.info->lengthTerrain;
  // A negative side means left; zero and above mean right. GuardEdges compares sides by the same
  // rule, and the two must agree.
  const float x = s.side < 0 ? -8.6f : 8.6f;
  GameObject* wall = p.w.CreateObject("SideWall", p.root);
  wall->transform().SetLocalPosition({x, 0, s.z});
  Mesh(p.w, wall, "Concrete", MeshKind::Box, {0, 2.2f, 0}, {1, 4.4f, length}, Hex("#7d8a80"));
  Mesh(p.w, wall, "Paint", MeshKind::Box, {-0.52f * (x > 0 ? 1.0f : -1.0f), 1.6f, 0},
       {0.05f, 1.2f, length * 0.8f}, Hex("#e05aa0"));
  wall->SetLayer(kBarrierLayer);
  Box(wall, {1, 4.4f, length}, {0, 2.2f, 0});
  // The wall belongs to no group and has no BarrierController, so it names itself as the parent.
  // The left and right flags follow from the sign of x.
  auto* data = wall->AddComponent<BarrierInformation>();
  data->supportSkis = true;
  data->isWallLeft = x < 0;
  data->isWallRight = x > 0;
  data->neverDestroy = true;  // part of the track: a revive leaves it standing
  data->parentBarrier = wall;
}

// A move out of an outer lane must meet a wall, so that it is a side hit and a bounce-back
// rather than a fall off the world: every edge of the block a wall of the data does not guard
// along its whole length gets one.
void GuardEdges(BlockParts& p, const BlockSpec& b) {
  // A wall of the data counts only if it lies on this side, is centred on the block within 0.01
  // and either has no length of its own or is at least as long as the block. In a block of 60, a
  // wall of 30 doesn't count, so a full one is added as well.
  for (int side : {-1, 1}) {
    const bool guarded = std::any_of(b.objects.begin(), b.objects.end(), [&](const auto& o) {
      return o.kind == "wall" && (o.side < 0) == (side < 0) &&
             (o.length <= 0 || o.length >= b.length) && std::fabs(o.z) < 0.01f;
    });
    if (guarded) continue;
    TrackObjectSpec wall;
    wall.kind = "wall";
    wall.side = side;
    Wall(p, wall);
  }
}

// Builds one object and, through recursion, its alternative. Ordinary objects go to the display
// containers and alternatives to the "instead" containers, with coin lines kept apart in both
// cases. Platforms, tunnels and walls are permanent: they are built only as main objects, give
// null, and as an alternative end in the warning.
GameObject* BuildObject(BlockParts& p, const TrackObjectSpec& s, bool alternative) {
  GameObject* displays =
      alternative ? p.info->containInsteads.get() : p.info->containDisplays.get();
  GameObject* coins = alternative ? p.info->coinInsteads.get() : p.info->coinDisplays.get();
  GameObject* made = nullptr;
  if (s.kind == "low")
    made = Low(p, displays, s);
  else if (s.kind == "high")
    made = High(p, displays, s);
  else if (s.kind == "train")
    made = Train(p, displays, s);
  else if (s.kind == "movingTrain")
    made = MovingTrain(p, displays, s);
  else if (s.kind == "slow")
    made = Slow(p, displays, s);
  else if (s.kind == "platform" && !alternative)
    Platform(p, s);
  else if (s.kind == "coins")
    made = Coins(p, coins, s);
  else if (s.kind == "item")
    made = Item(p, displays, s);
  else if (s.kind == "tunnel" && !alternative)
    Tunnel(p, s, p.info->containDisplays.get());
  else if (s.kind == "wall" && !alternative)
    Wall(p, s);
  else
    engine::Log::Warning("content: block " + p.info->codeTerrain + " has an unknown object '" +
                         s.kind + "'");
  // Null means a permanent or unknown object; an alternative given for one of these is not built.
  if (!made) return nullptr;
  if (!s.other.empty()) {
    GameObject* other = BuildObject(p, s.other.front(), true);
    // The controller or the item keeps the link to its replacement, which is null if the
    // alternative could not be built.
    if (auto* barrier = made->GetComponent<BarrierController>()) barrier->objectOther = other;
    if (auto* item = made->GetComponent<ItemInformation>()) item->objectOther = other;
    // A coin line as a whole is shown by its barrier; as an alternative its coins wait hidden.
  }
  return made;
}

void Ground(BlockParts& p) {
  const float length = p.info->lengthTerrain;
  const float half = 0.5f * length;
  const Theme& th = p.theme;
  GameObject* ground = p.w.CreateObject("Ground", p.root);
  for (int lane = -1; lane <= 1; ++lane) {
    // The lane's bed, split around its holes.
    std::vector<std::pair<float, float>> holes;
    for (const auto& [l, range] : p.holes)
      if (l == lane) holes.push_back(range);
    // The loop below walks the lane from front to back, so the holes must be in order of their
    // start.
    std::sort(holes.begin(), holes.end());
    float from = -half;
    auto strip = [&](float a, float b) {
      // This drops empty, negative and sliver-thin strips, such as those between touching holes or
      // after one that ends at the block's edge.
      if (b - a < 0.01f) return;
      const float mid = 0.5f * (a + b), len = b - a;
      GameObject* bed = Mesh(p.w, ground, "LaneBed", MeshKind::Box, {LaneX(lane), -0.5f, mid},
                             {GameTuning::LaneWidth(), 1, len}, th.lane);
      bed->SetLayer(kTerrainLayer);
      Box(bed, {1, 1, 1});
      for (float x : {-0.8f, 0.8f})
        Mesh(p.w, ground, "Rail", MeshKind::Box, {LaneX(lane) + x, 0.1f, mid}, {0.14f, 0.2f, len},
             th.rail);
      // Sleepers are counted from the start of each strip, 1.25 in and then every 3, so a strip of
      // 8 gets three.
      for (float z = a + 1.25f; z < b; z += 3.0f)
        Mesh(p.w, ground, "Sleeper", MeshKind::Box, {LaneX(lane), 0.03f, z}, {2.6f, 0.08f, 0.5f},
             th.sleeper);
    };
    // In a block of 60 with a hole from 6 to 14, the strips run from -30 to 6 and from 14 to 30.
    // Taking the larger value keeps overlapping holes from moving `from` backwards and laying
    // ground over a hole.
    for (const auto& [a, b] : holes) {
      strip(from, std::max(from, a));
      from = std::max(from, b);
    }
    strip(from, half);
  }
  for (float x : {-0.5f * GameTuning::LaneWidth(), 0.5f * GameTuning::LaneWidth()})
    Mesh(p.w, ground, "Between", MeshKind::Box, {x, 0.02f, 0}, {0.3f, 0.05f, length}, th.between);
  for (float x : {-1.0f, 1.0f}) {
    Mesh(p.w, ground, "Verge", MeshKind::Box, {x * 10.5f, -0.4f, 0}, {6, 0.8f, length}, th.between);
    Mesh(p.w, ground, "Kerb", MeshKind::Box, {x * 7.8f, 0.15f, 0}, {0.6f, 0.3f, length}, th.kerb);
  }
}

// Houses and lamps along both sides; the lowest effect level leaves them out.
void Sides(BlockParts& p) {
  // All decoration hangs under this one object, so it can be switched off as a whole through
  // objectTwoSide.
  GameObject* side = p.w.CreateObject("Side", p.root);
  p.info->objectTwoSide = side;
  const float length = p.info->lengthTerrain;
  const Theme& th = p.theme;
  const std::string& code = p.info->codeTerrain;
  for (int s = -1; s <= 1; s += 2) {
    float z = -0.5f * length;
    for (uint32_t i = 0; z < 0.5f * length - 1; ++i) {
      // Left houses get even salts and right ones odd, so the two sides never use the same salt.
      // The shifts below take width, height, depth and colour from different bits of the one hash.
      const uint32_t h = Hash(code, i * 2 + (s > 0));
      // Houses are 6 to 10 wide, and the last is cut to the space left so that it doesn't reach
      // into the next block. The loop stops when 1 or less remains.
      const float width = std::min(6.0f + static_cast<float>(h % 5), 0.5f * length - z);
      const float height = th.buildings.size() > 3 ? 7.0f + static_cast<float>((h >> 4) % 18)
                                                   : 3.0f + static_cast<float>((h >> 4) % 5);
      const float depth = 7.0f + static_cast<float>((h >> 9) % 5);
      const Color c = th.buildings[(h >> 13) % th.buildings.size()];
      // Adding half the depth keeps every front at 15 from the middle, however deep the house is.
      const float x = static_cast<float>(s) * (15.0f + 0.5f * depth);
      Mesh(p.w, side, "House", MeshKind::Box, {x, 0.5f * height - 0.8f, z + 0.5f * width},
           {depth, height, width - 0.4f}, c);
      Mesh(p.w, side, "Windows", MeshKind::Box,
           {x - static_cast<float>(s) * (0.5f * depth + 0.02f), 0.5f * height, z + 0.5f * width},
           {0.05f, height * 0.7f, (width - 0.4f) * 0.7f}, Hex("#2a3444"));
      z += width;
    }
    // A block of 60 has lamps at -25, -10, 5 and 20. The next such block starts its row at 35, so
    // the spacing of 15 carries on across the joint.
    for (float lz = -0.5f * length + 5; lz < 0.5f * length; lz += 15) {
      Mesh(p.w, side, "LampPost", MeshKind::Cylinder, {static_cast<float>(s) * 11.5f, 2.5f, lz},
           {0.2f, 2.5f, 0.2f}, Hex("#3a3a3a"));
      Mesh(p.w, side, "Lamp", MeshKind::Sphere, {static_cast<float>(s) * 11.5f, 5.1f, lz},
           {0.5f, 0.5f, 0.5f}, Hex("#fff0b0"), engine::ShaderKind::Unlit);
    }
  }
}

}  // namespace

TrackSpec LoadTrackSpec() {
  return ReadTrackSpec(DataDocument("track.json"));
}

TrackSpec ReadTrackSpec(const DataNode& j) {
  TrackSpec spec;
  spec.laneWidth = Required<float>(j, "laneWidth");
  const DataNode speed = j.Object("speed");
  spec.speedGame = Required<float>(speed, "speedGame");
  spec.maxSpeedGame = Required<float>(speed, "maxSpeedGame");
  spec.maxSpeedAni = Required<float>(speed, "maxSpeedAni");
  spec.speedAddUseRocket = Required<float>(speed, "speedAddUseRocket");
  const DataNode c = j.Object("controller");
  spec.controller.numEditSpeed = Required<float>(c, "numEditSpeed");
  spec.controller.maxShowTerrainFront = Required<int>(c, "maxShowTerrainFront");
  spec.controller.maxShowTerrainBack = Required<int>(c, "maxShowTerrainBack");
  spec.controller.destanShowMore = Required<float>(c, "destanShowMore");
  // The defaults must be read before the blocks, since ParseObject fills in missing coin spacings
  // and train speeds from them.
  const DataNode d = j.Object("objectDefaults");
  const ObjectDefaults defaults{Required<float>(d, "coinSpacing"),
                                Required<float>(d, "movingTrainSpeed")};
  for (const DataNode& b : j.Each("blocks")) {
    BlockSpec block;
    block.code = Required<std::string>(b, "code");
    block.length = Required<float>(b, "length");
    block.theme = Optional<std::string>(b, "theme", "city");
    block.menu = Optional<bool>(b, "menu", true);
    block.ran = Optional<std::vector<std::string>>(b, "ran", {});
    block.percentRan = Optional<int>(b, "percentRan", 0);
    for (const DataNode& o : b.EachOptional("objects"))
      block.objects.push_back(ParseObject(o, defaults));
    spec.blocks.push_back(std::move(block));
  }
  // The order of scenes is kept, because they are later referred to by index.
  for (const DataNode& s : j.Each("scenes"))
    spec.scenes.push_back({Required<std::string>(s, "name"), Optional<bool>(s, "bonus", false),
                           Required<std::vector<std::string>>(s, "blocks")});
  return spec;
}

// Both Configure functions call this, so the layers are named whichever of them runs first.
void DefineGameLayers() {
  engine::Layers::Define(kHeroLayer, "PXR-Hero");
  engine::Layers::Define(kNightLayer, "PXR-Night");
  engine::Layers::Define(kTerrainLayer, "PXR-Terrain");
  engine::Layers::Define(kBarrierLayer, "PXR-Barrier");
}

GameObject* MakeBlockTemplate(engine::World& w, const BlockSpec& b) {
  GameObject* t = w.CreateTemplate(b.code);
  auto* info = t->AddComponent<TerrainInformation>();
  info->codeTerrain = b.code;
  info->lengthTerrain = b.length;
  info->listTerrainRan = b.ran;
  info->percentRan = b.percentRan;
  info->supportMenu = b.menu;
  // BuildObject puts its results into these four containers, so they must exist before the first
  // object is built.
  info->containDisplays = w.CreateObject("Displays", t);
  info->containInsteads = w.CreateObject("Insteads", t);
  info->coinDisplays = w.CreateObject("CoinDisplays", t);
  info->coinInsteads = w.CreateObject("CoinInsteads", t);
  BlockParts parts{w, t, info, ThemeOf(b.theme), {}};
  for (const TrackObjectSpec& o : b.objects) BuildObject(parts, o, false);
  GuardEdges(parts, b);
  // Alternatives wait hidden until an object gives way to them.
  for (size_t i = 0; i < info->containInsteads->childCount(); ++i)
    info->containInsteads->GetChild(i)->SetActive(false);
  // Coin lines stay active and their coins are hidden one by one, unlike the other alternatives,
  // which are hidden as a whole.
  for (size_t i = 0; i < info->coinInsteads->childCount(); ++i) {
    GameObject* line = info->coinInsteads->GetChild(i);
    for (size_t k = 0; k < line->childCount(); ++k) line->GetChild(k)->SetActive(false);
  }
  // This must come after the objects, because only then does `parts` hold all the holes.
  Ground(parts);
  Sides(parts);
  return t;
}

// Adds the pool component itself, so call it once per object. Templates and scenes are added in
// file order, and scenes name their blocks by code.
void ConfigureBlockPool(engine::World& w, GameObject& poolObject) {
  DefineGameLayers();
  auto* pool = poolObject.AddComponent<CreatePoolTerrains>();
  const TrackSpec spec = LoadTrackSpec();
  for (const BlockSpec& b : spec.blocks)
    pool->listTypeTerrain.emplace_back(MakeBlockTemplate(w, b));
  for (const SceneSpec& s : spec.scenes) pool->listSceneTerrain.emplace_back(s.blocks);
}

void ConfigureTrackController(TerrainController& track) {
  DefineGameLayers();
  const TrackSpec spec = LoadTrackSpec();
  track.numEditSpeed = spec.controller.numEditSpeed;
  track.maxShowTerrainFront = spec.controller.maxShowTerrainFront;
  track.maxShowTerrainBack = spec.controller.maxShowTerrainBack;
  track.destanShowMore = spec.controller.destanShowMore;
  // Clearing first lets the function run again without doubling the lists. Scenes that are normal,
  // bonus and normal give {0, 2} for the normal list and {1} for the bonus list.
  track.listIndexScenesNormal.clear();
  track.listIndexScenesBonus.clear();
  for (size_t i = 0; i < spec.scenes.size(); ++i)
    (spec.scenes[i].bonus ? track.listIndexScenesBonus : track.listIndexScenesNormal)
        .push_back(static_cast<int>(i));
}

// Sets 28 towers in a row from x -140 to about 147, at z 150 to 174 and 25 to 69 high. Everything
// comes from the hash, so the skyline is the same on each run; the towers have no colliders.
GameObject* BuildFakeCity(engine::World& w) {
  GameObject* city = w.CreateObject("PanelFakeCity");
  const Color tones[] = {Hex("#6f86a8"), Hex("#5d7396"), Hex("#8096b4"), Hex("#7088a0")};
  for (uint32_t i = 0; i < 28; ++i) {
    const uint32_t h = Hash("skyline", i);
    const float x = -140.0f + static_cast<float>(i) * 10.5f + static_cast<float>(h % 5);
    const float height = 25.0f + static_cast<float>((h >> 3) % 45);
    const float width = 8.0f + static_cast<float>((h >> 9) % 7);
    Mesh(w, city, "Tower", MeshKind::Box,
         {x, 0.5f * height - 2, 150.0f + static_cast<float>((h >> 12) % 25)}, {width, height, 8},
         tones[(h >> 16) % 4]);
  }
  return city;
}

}  // namespace content
