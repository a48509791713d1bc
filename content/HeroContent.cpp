/*
 * Turns hero.json and hero_clips.json into the templates of the playable characters, the chaser
 * and the police car, and into the camera's set-up and the characters' voices. Data() parses and
 * checks both files once per data generation, and the other functions work from its result.
 * BuildHeroTemplates makes the templates in a world: BuildModel assembles the parts, then the
 * builder of each kind adds components, clips and numbers. PlaceMenuCharacters and HeroTemplate
 * only look templates up, so they need BuildHeroTemplates to have run in that world first.
 */
#include "HeroContent.h"

#include <map>
#include <memory>
#include <vector>

#include "DataReader.h"
#include "UiBuild.h"
#include "Voices.h"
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
using ClipPtr = std::shared_ptr<const engine::AnimationClip>;

namespace {

using TuningField = float HeroController::*;

// The hero's tuning fields by their names in the data; the lane spacing is not one of them (it
// is the track's lane width).
const std::vector<std::pair<std::string, TuningField>>& TuningFields() {
  // The macro makes the data name and the member pointer from one word, so the two cannot drift
  // apart: speedMoveBack gives {"speedMoveBack", &HeroController::speedMoveBack}. A field added
  // here must be a float, and becomes required in the tuning of every character.
  static const std::vector<std::pair<std::string, TuningField>> fields = {
#define LANERUSH_TUNE(f) {#f, &HeroController::f},
      LANERUSH_TUNE(speedMoveLeftRight) LANERUSH_TUNE(speedMoveBack) LANERUSH_TUNE(numSpeedAct)
          LANERUSH_TUNE(numSpeedAni) LANERUSH_TUNE(jumpNormalHeight) LANERUSH_TUNE(speedJumpNormal)
              LANERUSH_TUNE(jumpPowerHeight) LANERUSH_TUNE(speedJumpPower)
                  LANERUSH_TUNE(jumpRocketHeight) LANERUSH_TUNE(speedJumpRocket)
                      LANERUSH_TUNE(jumpJumperHeight) LANERUSH_TUNE(speedJumpJumper)
                          LANERUSH_TUNE(jumpCableHeight) LANERUSH_TUNE(speedJumpCable)
                              LANERUSH_TUNE(jumpBonusHeight) LANERUSH_TUNE(speedJumpBonus)
                                  LANERUSH_TUNE(balloonHeight) LANERUSH_TUNE(speedBalloonFly)
                                      LANERUSH_TUNE(timeFallJumper) LANERUSH_TUNE(timeFallPower)
                                          LANERUSH_TUNE(timeFallNormal)
#undef LANERUSH_TUNE
  };
  return fields;
}

using HeroTuning = std::vector<std::pair<TuningField, float>>;

// Every tuning field is required, and a name the hero does not have is a mistake in the file.
HeroTuning ReadTuning(const DataNode& tuning) {
  // Two passes: the first refuses names that are not in the table, the second asks for each name
  // that is. Together they make the names in the file and in the table match exactly, so a
  // misspelt field is reported as unknown before it is reported as missing.
  const auto& fields = TuningFields();
  for (const auto& member : tuning.Members()) {
    const std::string& name = member.first;
    if (std::none_of(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; }))
      member.second.Fail({}, "is not a tuning field of the hero");
  }
  HeroTuning out;
  for (const auto& [name, field] : fields) out.emplace_back(field, Required<float>(tuning, name));
  return out;
}

// The numbers of hero.json, read when the game starts.
struct HeroRecords {
  // Kept as pairs of member pointer and value, so that applying a tuning to a hero is one loop
  // with no lookup by name.
  std::map<std::string, HeroTuning> tuning;  // by character code
  std::map<std::string, VoiceSpec> voices;   // by character code
  float chaserPointX = 0, chaserPointZNear = 0, chaserPointZFar = 0, chaserNumEditSpeed = 0;
  int chaserTimeDelayFollow = 0;
  Vector3 menuChaser, menuPoliceCar;
  Vector3 cameraOriginPoint, cameraOriginAngle;
  float cameraTimeFollow = 0;
};

// Values whose result is dropped here, such as "template" and "cost", are read only so that a
// missing or mistyped one fails at loading; the builders read them again from the document. Both
// maps are keyed by code, so if two characters had the same code, the later one's numbers would
// replace the earlier one's.
HeroRecords ReadRecords(const DataNode& doc) {
  HeroRecords r;
  for (const DataNode& c : doc.Each("characters")) {
    Required<std::string>(c, "template");
    Required<std::string>(c, "body");
    Required<float>(c, "cost");
    const std::string code = Required<std::string>(c, "code");
    r.tuning[code] = ReadTuning(c.Object("tuning"));
    Required<bool>(c, "sale");
    const DataNode v = c.Object("voice");
    VoiceSpec& voice = r.voices[code];
    voice.pitchHz = Required<float>(v, "pitchHz");
    voice.vowels = Required<std::string>(v, "vowels");
    voice.syllableSeconds = Required<float>(v, "syllableSeconds");
    voice.glide = Required<float>(v, "glide");
    voice.step = Required<float>(v, "step");
    // Zero is refused as well as negative numbers for the pitch and the syllable length. Glide and
    // step have no limits here.
    if (voice.vowels.empty() || voice.pitchHz <= 0 || voice.syllableSeconds <= 0)
      v.Fail({}, "needs a pitch, a syllable length and at least one vowel");
  }
  const DataNode chaser = doc.Object("chaser");
  Required<std::string>(chaser, "template");
  r.chaserPointX = Required<float>(chaser, "pointX");
  r.chaserPointZNear = Required<float>(chaser, "pointZNear");
  r.chaserPointZFar = Required<float>(chaser, "pointZFar");
  r.chaserTimeDelayFollow = Required<int>(chaser, "timeDelayFollow");
  r.chaserNumEditSpeed = Required<float>(chaser, "numEditSpeed");
  Required<std::string>(doc.Object("policeCar"), "template");
  const DataNode menu = doc.Object("menu");
  r.menuChaser = Required<Vector3>(menu, "chaser");
  r.menuPoliceCar = Required<Vector3>(menu, "policeCar");
  const DataNode camera = doc.Object("camera");
  r.cameraOriginPoint = Required<Vector3>(camera, "originPoint");
  r.cameraOriginAngle = Required<Vector3>(camera, "originAngle");
  r.cameraTimeFollow = Required<float>(camera, "timeFollow");
  return r;
}

// Everything kept from the two files. The document stays beside the records because the builders
// still read rigs, colours, colliders and clip names from it.
struct HeroData {
  DataNode doc;
  HeroRecords records;
  std::map<std::string, std::vector<ClipPtr>> clips;  // "hero", "chaser", "policeCar"
  std::shared_ptr<const engine::AnimatorController> camera;
};

HeroData ReadHeroData(const DataNode& doc, const DataNode& clips) {
  // The records are read first, so a mistake in hero.json is reported before one in the clips.
  HeroData d{doc, ReadRecords(doc), {}, nullptr};
  for (const char* set : {"hero", "chaser", "policeCar"}) {
    const DataNode list = clips.Field(set);
    // The parser takes text, so the already parsed node is written out as JSON again and handed
    // over. A failure is raised on the node, to tie the parser's message to the place in the file.
    engine::ClipListResult parsed = engine::ParseAnimationClips(list.value().dump());
    if (!parsed) list.Fail({}, "are not animation clips: " + parsed.error);
    d.clips[set] = parsed.clips;
  }
  const DataNode cameraClips = clips.Field("camera");
  auto camera = engine::ParseAnimatorController(cameraClips.value().dump());
  if (!camera) cameraClips.Fail({}, "is not an animator controller: " + camera.error);
  d.camera = camera.value;
  return d;
}

// Reads the files on the first call, and again whenever DataGeneration() has changed since the
// last successful read. With data of generation 3 in hand, a call at 3 returns it at once and a
// call at 4 reads again. The reread destroys the old object, so a reference obtained here must not
// be kept across a change of generation.
const HeroData& Data() {
  static std::unique_ptr<HeroData> data;
  static int generation = -1;
  if (!data || generation != DataGeneration()) {
    data = std::make_unique<HeroData>(
        ReadHeroData(DataDocument("hero.json"), DataDocument("hero_clips.json")));
    // Set only after the read has succeeded. If reading throws, the old data and the old number
    // both stay, and the next call tries again.
    generation = DataGeneration();
  }
  return *data;
}

// The parts of a rig and of a model's extras under `root`, in list order (parents first).
// A part without a parent hangs under the model itself, and without a mesh it is only a node.
void BuildParts(engine::World& w, GameObject& root, const std::vector<DataNode>& parts,
                const DataNode& colors, const std::vector<std::string>& unlit) {
  // One material per colour and shading within this call. Two lit parts coloured "red" share the
  // material under "red", while a glowing one gets its own under "red/unlit". Without the suffix,
  // whichever part came first would decide the shading for both.
  std::map<std::string, std::shared_ptr<engine::Material>> materials;
  for (const DataNode& p : parts) {
    const std::string parentPath = Optional<std::string>(p, "parent", "");
    // The search sees only what already hangs under `root`, which is why the list must name
    // parents before their children.
    GameObject* parent = parentPath.empty() ? &root : root.Find(parentPath);
    if (!parent) p.Fail("parent", "names no part made before it: '" + parentPath + "'");
    GameObject* o = w.CreateObject(Required<std::string>(p, "name"), parent);
    o->transform().SetLocalPosition(Optional<Vector3>(p, "position", {}));
    o->transform().SetLocalEulerAngles(Optional<Vector3>(p, "rotation", {}));
    o->transform().SetLocalScale(Optional<Vector3>(p, "scale", {1, 1, 1}));
    // A bare node stops here, so it needs no "color" in the data.
    if (!p.Has("mesh")) continue;
    const std::string colour = Required<std::string>(p, "color");
    // Compares the part's own name, not its path, so all parts of that name in the list glow.
    const bool glows = std::find(unlit.begin(), unlit.end(), o->name()) != unlit.end();
    const std::string key = colour + (glows ? "/unlit" : "");
    auto& material = materials[key];
    if (!material)
      material =
          engine::Material::Create(root.name() + "/" + key, Required<engine::Color>(colors, colour),
                                   glows ? engine::ShaderKind::Unlit : engine::ShaderKind::Lit);
    o->AddComponent<engine::MeshRenderer>(
        engine::MeshKindFromName(Required<std::string>(p, "mesh")), material);
  }
}

// Makes a template from a rig, which several models can share by name, and from the model's own
// colours and extra parts. The rig goes first so that an extra can name one of its parts as
// parent.
GameObject* BuildModel(engine::World& w, const DataNode& spec) {
  const DataNode rigs = Data().doc.Object("rigs");
  GameObject* t = w.CreateTemplate(Required<std::string>(spec, "template"));
  const DataNode colors = spec.Object("colors");
  const auto unlit = Optional<std::vector<std::string>>(spec, "unlit", {});
  BuildParts(w, *t, rigs.Each(Required<std::string>(spec, "rig")), colors, unlit);
  BuildParts(w, *t, spec.EachOptional("extra"), colors, unlit);
  return t;
}

engine::Animation* AddClips(GameObject& o, const std::vector<ClipPtr>& clips) {
  auto* player = o.AddComponent<engine::Animation>();
  // Off by default, so adding clips starts nothing; BuildPoliceCar sets it again for its own case.
  player->playAutomatically = false;
  for (const ClipPtr& c : clips) player->AddClip(c);
  return player;
}

// A clip field by name: one clip, or a list to draw from.
void AssignClips(HeroController& hero, const DataNode& fields) {
  // Both tables point into this very hero, so they are built anew on each call and must not
  // outlive it.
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
  // The table that holds the name decides the form of the value: "aniRunNormal" takes a single
  // string, "aniJumpNormal" a list of strings. An unknown name fails, but unlike the tuning no
  // field is required: one left out of the data keeps the value the controller was made with.
  for (const auto& [name, value] : fields.Members()) {
    if (auto it = one.find(name); it != one.end())
      *it->second = value.As<std::string>();
    else if (auto l = lists.find(name); l != lists.end())
      *l->second = value.As<std::vector<std::string>>();
    else
      value.Fail({}, "is not a clip field of the hero");
  }
}

// A negative number from the lookup means that no layer has this name, and `otherwise` is used
// instead. Layer 0 is a valid result, hence the >= in the test.
int LayerOr(const char* name, int otherwise) {
  const int layer = engine::Layers::NameToLayer(name);
  return layer >= 0 ? layer : otherwise;
}

// Makes one playable character: model, physics body, collider, then the controller with its
// numbers and clips. The child objects come before the controller because it is given pointers to
// them.
GameObject* BuildCharacter(engine::World& w, const DataNode& spec) {
  GameObject* t = BuildModel(w, spec);
  const int heroLayer = LayerOr("PXR-Hero", 0);
  t->SetLayer(heroLayer);
  auto* body = t->AddComponent<engine::Rigidbody>();
  // Keeps physics from turning the body, so a collision cannot tip the character over.
  body->SetFreezeRotation(true);
  body->SetInterpolation(true);
  const DataNode collider = spec.Object("collider");
  // The collider sits on a child of its own, so its position and scale shape the box without
  // moving or stretching the model. The child gets the hero layer too, as it is the object that
  // carries the collider.
  GameObject* box = w.CreateObject("Collider", t);
  box->SetLayer(heroLayer);
  box->transform().SetLocalPosition(Required<Vector3>(collider, "position"));
  box->transform().SetLocalScale(Required<Vector3>(collider, "scale"));
  box->AddComponent<engine::BoxCollider>();
  // A bare node with neither mesh nor collider: it only marks a position that moves along with the
  // character.
  GameObject* ray = w.CreateObject("PointCheckRay", t);
  ray->transform().SetLocalPosition(Required<Vector3>(spec, "pointCheckRay"));

  auto* hero = t->AddComponent<HeroController>();
  hero->myCollider = box;
  hero->pointCheckRay = ray;
  hero->idHero = Required<std::string>(spec, "code");
  hero->codeBody = Required<std::string>(spec, "body");
  hero->costHero = Required<float>(spec, "cost");
  hero->noteHero = Required<int>(spec, "note");
  // The badge is made only for a character on sale; for the others the field is left alone.
  if (Required<bool>(spec, "sale")) hero->iconSale = ui::SaleBadge(w);
  hero->aniHero = AddClips(*t, Data().clips.at("hero"));
  // The lookup cannot miss: ReadRecords made an entry for the code of every character in this same
  // document. Each value is written through its member pointer, over the controller's default.
  for (const auto& [field, value] : Data().records.tuning.at(hero->idHero)) (*hero).*field = value;
  AssignClips(*hero, spec.Object("clips"));
  return t;
}

// Numbers come from the records already checked at loading, clip names from the document.
GameObject* BuildChaser(engine::World& w, const DataNode& spec) {
  GameObject* t = BuildModel(w, spec);
  auto* enemy = t->AddComponent<EnemyController>();
  enemy->aniEnemy = AddClips(*t, Data().clips.at("chaser"));
  const HeroRecords& r = Data().records;
  enemy->pointX = r.chaserPointX;
  enemy->pointZNear = r.chaserPointZNear;
  enemy->pointZFar = r.chaserPointZFar;
  enemy->timeDelayFollow = r.chaserTimeDelayFollow;
  enemy->numEditSpeed = r.chaserNumEditSpeed;
  const DataNode clips = spec.Object("clips");
  // Pairs each clip field with its name in the data. The first entry spells out std::pair to give
  // the list its element type. All six names are required, so a missing one fails here, when the
  // template is built.
  for (auto [field, name] : {std::pair{&enemy->aniRun, "aniRun"},
                             {&enemy->aniJump, "aniJump"},
                             {&enemy->aniFall, "aniFall"},
                             {&enemy->aniStan, "aniStan"},
                             {&enemy->aniAttack, "aniAttack"},
                             {&enemy->aniIdleStart, "aniIdleStart"}})
    *field = Required<std::string>(clips, name);
  return t;
}

GameObject* BuildPoliceCar(engine::World& w, const DataNode& spec) {
  GameObject* t = BuildModel(w, spec);
  engine::Animation* lights = AddClips(*t, Data().clips.at("policeCar"));
  // No clip: its lights stand still.
  lights->defaultClip = Optional<std::string>(spec, "clip", "");
  // Starts by itself only when a clip is named, which overrides the setting made in AddClips.
  lights->playAutomatically = !lights->defaultClip.empty();
  return t;
}

}  // namespace

// Called for its side effect: the first use reads and checks both files, so that mistakes show
// before a template is needed. It takes no world and builds nothing.
void LoadHeroData() {
  Data();
}

// Runs the same checks on documents given by the caller and drops the result, leaving the data
// cached in Data() as it was. A document that does not pass ends in the failure raised by the
// reader.
void ReadHeroFiles(const DataNode& hero, const DataNode& clips) {
  ReadHeroData(hero, clips);
}

// Can be called again for the same world: templates that exist are found by name and reused, and
// only those not found are built. A template made earlier therefore keeps its old values even if
// the data has been reread since.
void BuildHeroTemplates(engine::World& w) {
  const DataNode& doc = Data().doc;
  std::vector<GameObject*> characters;
  for (const DataNode& c : doc.Each("characters")) {
    GameObject* existing = w.FindTemplate(Required<std::string>(c, "template"));
    characters.push_back(existing ? existing : BuildCharacter(w, c));
  }
  if (!ChaserTemplate(w)) BuildChaser(w, doc.Object("chaser"));
  if (!PoliceCarTemplate(w)) BuildPoliceCar(w, doc.Object("policeCar"));
  // The search includes inactive objects. Without such a list in the world the templates are still
  // made, just not entered. A character already in the list is skipped, so with three characters a
  // second call adds none.
  if (auto* list = w.FindObjectOfType<ListCharacterUse>(true))
    for (GameObject* c : characters)
      if (std::none_of(list->listHeroUse.begin(), list->listHeroUse.end(),
                       [&](const engine::Ref<GameObject>& r) { return r.get() == c; }))
        list->listHeroUse.emplace_back(c);
}

// Makes a voice on first request and keeps it by code. An unknown code gives null.
ClipRef HeroVoice(const std::string& code) {
  static std::map<std::string, ClipRef> made;
  static int generation = -1;
  if (generation != DataGeneration()) {
    // The clips were made from the numbers of the old data, so they are dropped when the
    // generation changes.
    made.clear();
    generation = DataGeneration();
  }
  const auto& voices = Data().records.voices;
  // Looked up before `made` is touched, so an unknown code leaves no empty entry there.
  const auto spec = voices.find(code);
  if (spec == voices.end()) return nullptr;
  ClipRef& clip = made[code];
  if (!clip) clip = SynthVoice("Voice" + code, spec->second);
  return clip;
}

// Null has two meanings here: no character has this code, or its template has not been built in
// this world.
GameObject* HeroTemplate(engine::World& w, const std::string& code) {
  for (const DataNode& c : Data().doc.Each("characters"))
    if (Required<std::string>(c, "code") == code)
      return w.FindTemplate(Required<std::string>(c, "template"));
  return nullptr;
}

// Null until BuildChaser has run in this world; BuildHeroTemplates uses that to decide whether to
// build.
GameObject* ChaserTemplate(engine::World& w) {
  return w.FindTemplate(Required<std::string>(Data().doc.Object("chaser"), "template"));
}

GameObject* PoliceCarTemplate(engine::World& w) {
  return w.FindTemplate(Required<std::string>(Data().doc.Object("policeCar"), "template"));
}

// Gives the page the templates themselves, not copies made from them, along with their places in
// the menu. Before BuildHeroTemplates has run, both pointers would be null.
void PlaceMenuCharacters(engine::World& w, PageMainGame& page) {
  const HeroRecords& r = Data().records;
  page.enemyLeft = ChaserTemplate(w);
  page.pointStartEnemyLeft = r.menuChaser;
  page.policeCar = PoliceCarTemplate(w);
  page.pointPoliceCar = r.menuPoliceCar;
}

void ConfigureMainCamera(GameObject& camera) {
  const HeroRecords& r = Data().records;
  auto* cam = camera.AddComponent<CameraController>();
  cam->originPoint = r.cameraOriginPoint;
  cam->originAngle = r.cameraOriginAngle;
  // The current follow time and the original one start out equal.
  cam->timeFollow = cam->originTimeFollow = r.cameraTimeFollow;
  auto* animator = camera.AddComponent<engine::Animator>();
  // The controller is held by shared pointer, so it outlives the HeroData it came from if the
  // files are read again while the camera is in use.
  animator->controller = Data().camera;
}

}  // namespace content
