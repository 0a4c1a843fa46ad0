#pragma once
// The runtime: one run of the engine. It owns the loaded scenes, the clock, the random generator,
// the per-phase system handlers and the module services, and it steps frames.
//
// One frame (Step), in this fixed order:
//   1. Input        platform events and pointer sampling
//   2. UiEvents     UI event dispatch
//   3. FixedStep    zero or more physics steps of FixedDeltaTime scaled seconds: OnPhysicsStep of
//                   components, then the FixedStep handlers (the simulation and its callbacks)
//   4. Update       pending OnStart calls, OnUpdate of components, then the Tasks handlers
//   5. Tweens, Animation, Cameras handlers
//   6. OnLateUpdate of components, then the Late handlers, then Render handlers
//   7. end of frame: memory of destroyed objects is freed, then a pending scene load is applied
//
// Tests construct a Runtime of their own; the most recently constructed live one is Current(),
// which the static facades (Time, Random, SceneManager, Resources) use. Components never need
// it: they reach the runtime of their own scene (Component::GetRuntime). Asking for Current()
// when no runtime exists is a programmer error.
//
// A runtime, its scenes and their objects belong to the thread that built the runtime: editing
// them from another thread is a programmer error (asserted at the edits). The runtime never blocks:
// its host calls Step once per frame (a loop on the desktop, the browser's frame callback on the
// web).

#include "engine/core/Callback.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Engine {

class Scene;
class SceneObject;
class Component;

enum class FramePhase : std::uint8_t {
  Input,
  UiEvents,
  FixedStep,
  Tasks,
  Tweens,
  Animation,
  Cameras,
  Late,
  Render,
};
inline constexpr int FRAME_PHASE_COUNT = 9;

struct Clock {
  double Time = 0;                      // scaled seconds since start
  double DeltaTime = 0;                 // scaled seconds of this frame (FixedDeltaTime inside physics steps)
  double UnscaledTime = 0;              // real seconds since start
  double UnscaledDeltaTime = 0;         // real seconds of this frame
  double FixedDeltaTime = 0.02;         // scaled seconds per physics step
  double MaximumDeltaTime = 1.0 / 3.0;  // a frame never advances game time by more than this
  double TimeScale = 1;
  std::uint64_t FrameCount = 0;  // frames completed before the current one
  bool InPhysicsStep = false;
};

struct PhaseHandlerId {
  std::uint64_t Value = 0;
};

// Builds the detached roots of a scene by name; returns nullopt (after logging the error) when
// the scene cannot be built. Set by the authoring loader; tests may install their own.
using SceneSource = std::function<std::optional<std::vector<std::unique_ptr<SceneObject>>>(const std::string& name)>;

// Handle of an asynchronous scene load; Done turns true at the end of the frame that applies it.
struct SceneLoadOperation {
  bool Done = false;
  bool Failed = false;
  std::string SceneName;
  std::string Error;  // when Failed: the error the scene's loading logged
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  [[nodiscard]] static Runtime& Current();
  [[nodiscard]] static bool HasCurrent();

  // --- frames --------------------------------------------------------------------------------
  // Runs one frame that took `realDeltaSeconds` of real time (negative or non-finite counts as 0).
  void Step(double realDeltaSeconds);
  // Runs `frames` frames of HeadlessFrameTime each (the deterministic clock of headless runs).
  void StepFrames(int frames);
  double HeadlessFrameTime = 1.0 / 60.0;
  [[nodiscard]] Clock& GetClock() { return _clock; }
  [[nodiscard]] const Clock& GetClock() const { return _clock; }
  [[nodiscard]] bool InFrame() const { return _inFrame; }
  // True on the thread that built this runtime, the only one that may edit its scenes.
  [[nodiscard]] bool OnOwnThread() const { return std::this_thread::get_id() == _thread; }

  // Module systems: called every frame in their phase, ascending `order`, then insertion order.
  PhaseHandlerId AddPhaseHandler(FramePhase phase, std::function<void()> handler, int order = 0);
  void RemovePhaseHandler(PhaseHandlerId id);

  // --- services --------------------------------------------------------------------------------
  // Module singletons of this run, created on first use and destroyed with the runtime in reverse
  // creation order.
  template <class T>
  T& Service() {
    if (T* existing = FindService<T>()) return *existing;
    std::shared_ptr<T> owned;
    if constexpr (std::is_constructible_v<T, Runtime&>) {
      owned = std::make_shared<T>(*this);
    } else {
      owned = std::make_shared<T>();
    }
    T& ref = *owned;
    _services.push_back({std::type_index(typeid(T)), std::move(owned)});
    return ref;
  }
  // The same instance as Service<T>(), shared (for handing to a dependency container).
  template <class T>
  std::shared_ptr<T> SharedService() {
    (void)Service<T>();
    for (const auto& s : _services)
      if (s.Type == std::type_index(typeid(T))) return std::static_pointer_cast<T>(s.Instance);
    return nullptr;
  }
  template <class T>
  T* FindService() const {
    for (const auto& s : _services)
      if (s.Type == std::type_index(typeid(T))) return static_cast<T*>(s.Instance.get());
    return nullptr;
  }
  template <class T>
  T& SetService(std::shared_ptr<T> instance) {
    for (auto& s : _services)
      if (s.Type == std::type_index(typeid(T))) {
        s.Instance = instance;
        return *instance;
      }
    _services.push_back({std::type_index(typeid(T)), instance});
    return *instance;
  }

  // --- scenes ----------------------------------------------------------------------------------
  // The active scene (an empty "Untitled" scene until the first load).
  [[nodiscard]] Scene& ActiveScene() const { return *_active; }
  // The scene whose objects survive loads.
  [[nodiscard]] Scene& PersistentScene() const { return *_persistent; }
  // Loaded scenes in order: the active scene, then the persistent one.
  void LoadedScenes(std::vector<Scene*>& out) const;
  // Changes whenever objects or components join the loaded scenes, change places in them or are
  // destroyed (attached, re-parented, re-ordered, kept across loads, a scene swapped in,
  // destroyed). Activation and enabling leave it as it is: read those flags directly. Per-frame
  // lookups keep what they found while it stays the same (SceneLookup.h, the UI's walk): memory
  // of destroyed objects goes only at the end of a frame, after the version has moved. No two
  // runtimes of the process ever share a version.
  [[nodiscard]] std::uint64_t HierarchyVersion() const { return _hierarchyVersion; }

  // Moves the root of `object` into the persistent scene (objects stay active).
  void KeepAcrossLoads(SceneObject& object);

  // Scene names by build index.
  std::vector<std::string> BuildList;
  // Reads the build list file ({"scenes": ["A", "B"]}); false and an error line on failure.
  bool LoadBuildList(const std::string& path);
  [[nodiscard]] int BuildIndexOf(const std::string& name) const;

  void SetSceneSource(SceneSource source) { _sceneSource = std::move(source); }
  // Queues a single-mode load, applied at the end of the current frame (the last request wins).
  // Names outside the build list are allowed when the scene source can build them; an unknown
  // name logs an error when applied and leaves the current scene as it is.
  std::shared_ptr<SceneLoadOperation> RequestSceneLoad(const std::string& name);
  // Loads now, outside a frame (start-up). False, with the error logged, when it fails.
  bool LoadSceneNow(const std::string& name);

  // Raised when a new scene has been created with its detached roots, before they are attached:
  // the DI module builds the scene's container here.
  Callback<Scene&, std::vector<std::unique_ptr<SceneObject>>&> OnSceneBuilding;
  // Raised when a scene has finished loading (its objects created and activated).
  Callback<Scene&> OnSceneLoaded;
  // Raised before a scene's objects are destroyed for a load, and when the runtime ends.
  Callback<Scene&> OnSceneEnding;
  // Raised for every component right before its OnCreate: dependency injection.
  Callback<Component&> OnBeforeCreate;
  // Raised by the platform host for the back action (Escape on a desktop, a phone's back button),
  // while it reads its events, before the frame's input phase.
  Callback<> OnBackRequested;

  // The output surface in pixels (the window's drawable size; headless runs keep the default
  // portrait size). Set by the platform backend.
  struct ScreenSize {
    int Width = 540;
    int Height = 960;
    // Pixels that notches, rounded corners and system bars take from each edge (zero on desktop;
    // set through Screen::SetSafeAreaInsets). Kept as insets so a resize keeps them right.
    float SafeInsetLeft = 0, SafeInsetBottom = 0, SafeInsetRight = 0, SafeInsetTop = 0;
  } Screen;

  // --- misc ------------------------------------------------------------------------------------
  [[nodiscard]] RandomGenerator& GetRandom() { return _random; }
  void RequestQuit() { _quitRequested = true; }
  [[nodiscard]] bool QuitRequested() const { return _quitRequested; }
  // Ends the run because the game cannot go on (its data is broken): the run quits and the host
  // says why (the first reason given is kept).
  void Fail(std::string reason);
  [[nodiscard]] const std::string& Failure() const { return _failure; }

  // Where assets/ and the persistent data folder are (set by the executable or the test fixture).
  std::string AssetsRoot = "assets";
  std::string DataDir;

 private:
  friend class Lifecycle;
  friend class SceneObject;
  friend class Scene;

  struct ServiceEntry {
    std::type_index Type;
    std::shared_ptr<void> Instance;
  };
  struct PhaseHandler {
    std::uint64_t Id;
    int Order;
    std::function<void()> Fn;
  };

  void RunPhase(FramePhase phase);
  void RunComponents(int phase);
  void RunPhysicsSteps();
  void EndOfFrame();
  void EndOfFrameFree();
  void ApplySceneLoad(const std::string& name);
  bool SwapScene(const std::string& name);
  void EndScene(Scene& scene);
  void TouchHierarchy();

  std::thread::id _thread = std::this_thread::get_id();
  Clock _clock;
  RandomGenerator _random;
  bool _inFrame = false;
  bool _quitRequested = false;
  std::string _failure;
  std::string _lastLoadError;
  double _physicsAccumulator = 0;
  std::uint64_t _nextHandlerId = 0;
  std::uint64_t _hierarchyVersion = 0;
  std::vector<PhaseHandler> _handlers[FRAME_PHASE_COUNT];
  bool _handlersDirty = false;

  // Per-phase lists of components that override that hook, in activation order. Removal nulls the
  // slot; the list is compacted after the phase ran.
  std::vector<Component*> _phaseLists[3];
  bool _phaseHasHoles[3] = {false, false, false};
  std::vector<Ref<Component>> _pendingStart;

  std::unique_ptr<Scene> _active;
  std::unique_ptr<Scene> _persistent;
  // Destroyed objects and components whose memory goes at the end of the frame.
  std::vector<SceneObject*> _graveyard;
  std::vector<Component*> _componentGraveyard;
  std::vector<std::unique_ptr<Scene>> _endedScenes;
  SceneSource _sceneSource;
  std::optional<std::string> _pendingLoad;
  std::vector<std::shared_ptr<SceneLoadOperation>> _pendingOps;

  std::vector<ServiceEntry> _services;
};

}  // namespace Engine
