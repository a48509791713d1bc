// The world: the scene tree, templates, scene loading, the frame loop and the services the game
// reaches (time, input, random, device, preference store).
//
// Order of one frame, Step(seconds):
//   0. world modules' BeginFrame (nothing has moved yet);
//   1. input: events queued since the last frame are applied (pressed / held / released);
//   2. physics steps: the clamped frame time is added to an accumulator and 0..N fixed steps of
//      fixedDeltaTime (0.02 s) run, at most MaxFixedStepsPerFrame(); each step is
//        pending Start calls -> FixedUpdate of every component -> world modules' FixedStep
//        (physics simulation, then contact and trigger callbacks);
//   3. pending Start calls, then Update of every component;
//   4. delayed calls by name (Invoke, InvokeRepeating), then routines;
//   5. world modules' Animate (clip players, animators, audio sources);
//   6. LateUpdate of every component;
//   7. destroy queue: Destroy() calls that are due take effect; a requested scene load runs;
//   8. world modules' EndFrame (the front-end extracts what to draw after Step returns).
// Within each list, components are called in creation order. A component made during a frame
// gets its Start before its first FixedUpdate or Update, never in the middle of a list.
//
// Creation: when an object first becomes active in the scene, all its components get Awake,
// then all get OnEnable; objects made inside a BuildBatch (a scene builder, an Instantiate) are
// all created first and called back when the batch ends, so every Awake of a new tree runs before
// any OnEnable of it, and every Awake and OnEnable before any Start.
#pragma once

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/ScratchVectors.h"
#include "engine/Time.h"

namespace engine {

class World;

// An engine service that takes part in the frame (physics, animation, audio ...).
class WorldModule {
 public:
  virtual ~WorldModule() = default;
  // At the very start of Step, before time, input and physics move: `frameSeconds` as given.
  virtual void BeginFrame(World&, double /*frameSeconds*/) {}
  virtual void FixedStep(World&) {}
  virtual void Animate(World&) {}
  virtual void EndFrame(World&) {}
};

struct WorldOptions {
  uint64_t seed = 1;
  // Where the preference store and the device identifier live; empty: the user's data folder
  // (see DataFolder()).
  std::filesystem::path dataFolder;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world being stepped (or made current last); game code without a component reaches the
  // services through it.
  static World* Current();
  void MakeCurrent();

  // ---- objects ----
  // A new active object under `parent` (null: a root of the scene).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A template root: outside the scene, never active there; build it like a scene object.
  GameObject* CreateTemplate(std::string name);
  GameObject* FindTemplate(std::string_view name) const;
  // Deep copy of `original` (a template or a live object) with its components; Refs into the
  // copied tree point to the copy. Without a parent the copy takes the original's world
  // placement; with one it keeps the original's local placement under the new parent.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          GameObject* parent = nullptr);
  // Copies the object of `component` and returns the copy's matching component.
  template <class T>
  T* Instantiate(const T& component, GameObject* parent = nullptr) {
    return static_cast<T*>(CopiedComponent(component, Instantiate(component.gameObject(), parent)));
  }

  // Removes an object (with its subtree) or a component at the destroy point of the frame,
  // at once or after `delaySeconds` of game time.
  void Destroy(GameObject* object, float delaySeconds = 0);
  void Destroy(Component* component, float delaySeconds = 0);
  // Removes now; for builders and tests, not for code running inside the object's callbacks.
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  // The object's root survives scene loads.
  void DontDestroyOnLoad(GameObject* object);

  std::span<const std::unique_ptr<GameObject>> roots() const { return roots_; }
  // A root by name, or a path "Root/Child/Grandchild".
  GameObject* Find(std::string_view path) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& r : roots_) r->CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& r : roots_)
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  // Calls `method` on every component of an active object that registered it. False, with an
  // error line, when none did.
  bool SendMessage(GameObject& object, std::string_view method, const MessageArg& arg = {});

  // Defers creation callbacks of everything made in its lifetime to its end.
  class BuildBatch {
   public:
    explicit BuildBatch(World& w);
    ~BuildBatch();
    BuildBatch(const BuildBatch&) = delete;
    BuildBatch& operator=(const BuildBatch&) = delete;

   private:
    World& world_;
  };

  // ---- scenes ----
  using SceneBuilder = std::function<void(World&)>;
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Inside a frame the load happens at the frame's destroy point; outside one, at once. Every
  // root not kept by DontDestroyOnLoad goes, then the scene's builder runs in a BuildBatch.
  void LoadScene(std::string_view name);
  // Runs the builder of scene `name` now, behind the current scene: its objects are made but
  // stay out of it (inactive in the hierarchy: no callbacks, not drawn, not in the physics) until
  // LoadScene(name) puts them in place of the current scene's, whose callbacks then run in the
  // order a plain load would give them. For a loading screen that has the next scene built before
  // it ends, so that the load itself costs only the scene's Awake and OnEnable calls. A load of
  // another scene drops what was prepared.
  void PrepareScene(std::string_view name);
  bool ScenePrepared(std::string_view name) const { return preparedScene_ == name; }
  const std::string& sceneName() const { return sceneName_; }

  // ---- frame ----
  void Step(double frameSeconds);
  int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }
  // Sets the game, fixed-step and unscaled clocks between frames (a replay takes up the clocks
  // its recording had, since sums of frame times round alike only from the same start). Delayed
  // calls, delayed removals and routines waiting for a time keep the time they had left.
  void SetClock(double time, double fixedTime, double unscaledTime);
  bool inFrame() const { return inFrame_; }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  Device& device() { return device_; }
  Preferences& prefs() { return prefs_; }
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

  // ---- modules ----
  template <class M, class... Args>
  M& AddModule(Args&&... args) {
    auto m = std::make_unique<M>(std::forward<Args>(args)...);
    M& ref = *m;
    bool known = false;
    for (auto& [type, module] : moduleIndex_)
      if (*type == typeid(M)) {
        module = m.get();
        known = true;
      }
    if (!known) moduleIndex_.push_back({&typeid(M), m.get()});
    modules_.push_back(std::move(m));
    return ref;
  }
  template <class M>
  M* GetModule() const {
    // A handful of modules, looked up many times a frame: the type records' addresses match
    // first (no hashing of the type's name); a full comparison only for one not found so.
    for (const auto& [type, module] : moduleIndex_)
      if (type == &typeid(M)) return static_cast<M*>(module);
    for (const auto& [type, module] : moduleIndex_)
      if (*type == typeid(M)) return static_cast<M*>(module);
    return nullptr;
  }

  // ---- used by Component and GameObject ----
  void ScheduleInvoke(Component& c, std::string_view method, double delay, double repeat);
  void CancelInvokes(const Component& c, std::string_view method);  // empty name: all
  bool HasInvoke(const Component& c, std::string_view method) const;
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(const Component& owner, RoutineId id);
  void StopRoutines(const Component& owner);
  size_t liveRoutineCount() const;
  size_t pendingInvokeCount() const;

  // Goes up whenever an object leaves its parent or a carrier (Transform::SetCarrier) is named.
  uint64_t hierarchyChanges() const { return hierarchyChanges_; }
  void NoteHierarchyChange() { ++hierarchyChanges_; }
  // Goes up whenever the children, components, activity or enabled flags of an object the
  // interface layout watches (GameObject::WatchLayout) or of its children change, and with every
  // edit of an interface setting: the layout is done again only when it moved (see UiSystem).
  uint64_t layoutChanges() const { return layoutChanges_; }
  void NoteLayoutChange() { ++layoutChanges_; }

 private:
  friend class GameObject;
  friend class Component;

  struct DelayedCall {
    Handle target;
    const MethodEntry* method;
    double due;
    double repeat;  // < 0: once
    uint64_t order;
    bool dead;
  };
  struct RoutineSlot {
    Routine::CoHandle handle;
    Handle owner;
    RoutineId id;
    bool stopRequested;
  };
  struct PendingDestroy {
    Handle target;
    double due;
  };

  void OnActiveChanged(GameObject& root);
  void RecheckActive(GameObject& object, bool root, std::vector<GameObject*>& activated,
                     std::vector<GameObject*>& deactivated);
  void RunActivation(std::span<GameObject* const> objects);
  void ComponentAttached(Component& c);
  void ComponentEnabledChanged(Component& c);
  void RefreshLive(Component& c);
  void DisableComponent(Component& c);
  void QueueStart(Component& c);
  void FlushStarts();
  void AddToLists(Component& c);
  void RemoveFromLists(Component& c);
  struct CallList;
  void RunList(CallList& list, void (Component::*callback)());
  void RunInvokes();
  void FindFirstInvokeDue();
  void RunRoutines();
  void RunDestroys();
  void DoLoadScene(const std::string& name);
  void DropPreparedScene();
  void EndBatch();
  std::unique_ptr<GameObject> CopyTree(const GameObject& src, void* cloneContext);
  static Component* CopiedComponent(const Component& original, GameObject* copyRoot);

  std::filesystem::path dataFolder_;
  Time time_;
  Input input_;
  Random random_;
  Device device_;
  Preferences prefs_;

  BlockVector<std::unique_ptr<GameObject>> roots_;
  std::vector<std::unique_ptr<GameObject>> templates_;
  std::unordered_map<std::string, SceneBuilder> scenes_;
  std::string sceneName_;
  std::optional<std::string> pendingScene_;

  // The components of one per-frame callback, in creation order (null where one left during the
  // frame), and a bit per place that is set while its component is live: a list runs over the
  // set bits instead of visiting every sleeping component of the pools each frame.
  struct CallList {
    std::vector<Component*> entries;
    std::vector<uint64_t> live;
    void SetLive(size_t i, bool on) {
      if (on)
        live[i >> 6] |= uint64_t{1} << (i & 63);
      else
        live[i >> 6] &= ~(uint64_t{1} << (i & 63));
    }
    // After places moved: every component's place and bit again.
    void Reindex(int which);
  };
  // By the callback's bit number: Update, LateUpdate, FixedUpdate.
  CallList lists_[3];
  std::vector<Component*> listAdds_;
  bool listsHaveHoles_ = false;
  std::vector<Handle> startQueue_;
  std::vector<Handle> startScratch_;

  std::vector<DelayedCall> invokes_;
  std::vector<size_t> invokeScratch_;
  uint64_t invokeOrder_ = 0;
  // No live delayed call is due before this time (it may be earlier than the first that is, after
  // cancellations), and whether calls were cancelled since the last pass: a frame with neither
  // has nothing to call or sweep.
  double invokesDueFrom_ = std::numeric_limits<double>::infinity();
  bool invokesCancelled_ = false;

  std::vector<RoutineSlot> routines_;
  RoutineId nextRoutineId_ = 1;
  RoutineId runningRoutine_ = 0;

  // From the free lists, for a new peak of destructions in play.
  BlockVector<Handle> destroyQueue_;
  BlockVector<PendingDestroy> delayedDestroys_;

  int batchDepth_ = 0;
  std::vector<Handle> batchActivations_;
  // PrepareScene's: the scene, its roots and the objects its build would have called back, in
  // that order.
  std::string preparedScene_;
  std::vector<Handle> preparedRoots_, preparedActivations_;
  // Working lists of activation changes; blocks of the track switch on and off every frame.
  ScratchVectors<GameObject*> objectScratch_;
  ScratchVectors<Handle> handleScratch_;

  std::vector<std::unique_ptr<WorldModule>> modules_;
  std::vector<std::pair<const std::type_info*, WorldModule*>> moduleIndex_;

  uint64_t nextSequence_ = 1;
  uint64_t hierarchyChanges_ = 1;
  uint64_t layoutChanges_ = 1;
  int fixedStepsLastFrame_ = 0;
  bool inFrame_ = false;
};

// The user's data folder: $LANERUSH_DATA_DIR, else $XDG_DATA_HOME/lanerush, else
// ~/.local/share/lanerush. Created when missing.
std::filesystem::path DataFolder();

}  // namespace engine
