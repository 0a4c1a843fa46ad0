#include "engine/core/Runtime.h"

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

namespace Engine {

namespace {
Runtime* g_current = nullptr;
// Live runtimes in creation order: when the current one ends, the newest live one takes over.
std::vector<Runtime*>& Live() {
  static std::vector<Runtime*> live;
  return live;
}
// Hierarchy versions are drawn from one count for the whole process, so a version never matches
// a version of another runtime (one built later at the same address included).
std::atomic<std::uint64_t> g_hierarchyVersions{0};
}  // namespace

void Runtime::TouchHierarchy() {
  _hierarchyVersion = g_hierarchyVersions.fetch_add(1, std::memory_order_relaxed) + 1;
}

Runtime::Runtime() {
  Live().push_back(this);
  g_current = this;
  _active = std::make_unique<Scene>(*this, "Untitled", -1);
  _persistent = std::make_unique<Scene>(*this, "Persistent", -1);
  TouchHierarchy();
  for (auto& list : _phaseLists) list.reserve(256);
}

Runtime::~Runtime() {
  Runtime* saved = g_current;
  g_current = this;  // hooks that run during teardown see this runtime
  EndScene(*_active);
  EndScene(*_persistent);
  EndOfFrameFree();
  _active.reset();
  _persistent.reset();
  // Services go in reverse creation order.
  while (!_services.empty()) _services.pop_back();
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  g_current = saved != this && std::find(live.begin(), live.end(), saved) != live.end() ? saved
              : live.empty()                                                            ? nullptr
                                                                                        : live.back();
}

Runtime& Runtime::Current() {
  if (g_current != nullptr) return *g_current;
  (void)ENGINE_ASSERT(g_current != nullptr, "Runtime::Current() with no runtime alive");
  // A release build carries on with a spare runtime that never becomes current, so the next
  // call asserts again instead of silently running on it.
  static Runtime* spare = [] {
    auto* r = new Runtime();  // never freed: it may be handed out until exit
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), r), live.end());
    g_current = nullptr;
    return r;
  }();
  return *spare;
}

bool Runtime::HasCurrent() {
  return g_current != nullptr;
}

// --- frame ---------------------------------------------------------------------------------------

PhaseHandlerId Runtime::AddPhaseHandler(FramePhase phase, std::function<void()> handler, int order) {
  auto& list = _handlers[static_cast<int>(phase)];
  PhaseHandler h{++_nextHandlerId, order, std::move(handler)};
  auto pos =
      std::upper_bound(list.begin(), list.end(), order, [](int o, const PhaseHandler& e) { return o < e.Order; });
  list.insert(pos, std::move(h));
  return {_nextHandlerId};
}

void Runtime::RemovePhaseHandler(PhaseHandlerId id) {
  for (auto& list : _handlers) {
    for (auto& h : list) {
      if (h.Id == id.Value) {
        h.Fn = nullptr;  // erased after the phase, so a running phase keeps its indices
        _handlersDirty = true;
        return;
      }
    }
  }
}

void Runtime::RunPhase(FramePhase phase) {
  auto& list = _handlers[static_cast<int>(phase)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Fn) list[i].Fn();
  }
}

void Runtime::RunComponents(int phase) {
  auto& list = _phaseLists[phase];
  const std::size_t count = list.size();  // components activated during the phase join next time
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c == nullptr || !c->_started) continue;
    switch (phase) {
      case 0:
        c->OnUpdate();
        break;
      case 1:
        c->OnPhysicsStep();
        break;
      default:
        c->OnLateUpdate();
        break;
    }
    // The base hook marks the phase unused: drop the component from this phase for good.
    if (c->_phaseUnused[phase] && list[i] == c) {
      list[i] = nullptr;
      c->_phaseSlot[phase] = -1;
      _phaseHasHoles[phase] = true;
    }
  }
  if (_phaseHasHoles[phase]) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (Component* c = list[i]) {
        c->_phaseSlot[phase] = static_cast<std::int32_t>(out);
        list[out++] = c;
      }
    }
    list.resize(out);
    _phaseHasHoles[phase] = false;
  }
}

void Runtime::RunPhysicsSteps() {
  _physicsAccumulator += _clock.DeltaTime;
  const double frameDelta = _clock.DeltaTime;
  // A step is taken when the accumulator reaches it, with a little slack for rounding.
  while (_clock.FixedDeltaTime > 0 && _physicsAccumulator + 1e-9 >= _clock.FixedDeltaTime) {
    _physicsAccumulator -= _clock.FixedDeltaTime;
    _clock.InPhysicsStep = true;
    _clock.DeltaTime = _clock.FixedDeltaTime;
    RunComponents(1);
    RunPhase(FramePhase::FixedStep);
    _clock.InPhysicsStep = false;
  }
  if (_physicsAccumulator < 0) _physicsAccumulator = 0;
  _clock.DeltaTime = frameDelta;
}

void Runtime::Step(double realDeltaSeconds) {
  if (!ENGINE_ASSERT(!_inFrame, "Runtime.Step called from inside a frame; ignored")) return;
  if (!ENGINE_ASSERT(OnOwnThread(), "Runtime.Step called from another thread; ignored")) return;
  Runtime* saved = g_current;
  g_current = this;
  _inFrame = true;
  if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0) realDeltaSeconds = 0;
  _clock.UnscaledDeltaTime = realDeltaSeconds;
  _clock.UnscaledTime += realDeltaSeconds;
  _clock.DeltaTime = std::min(realDeltaSeconds, _clock.MaximumDeltaTime) * _clock.TimeScale;
  _clock.Time += _clock.DeltaTime;

  RunPhase(FramePhase::Input);
  RunPhase(FramePhase::UiEvents);
  RunPhysicsSteps();

  // Start whatever became active since the last update phase, in activation order.
  if (!_pendingStart.empty()) {
    std::vector<Ref<Component>> starting;
    starting.swap(_pendingStart);
    for (auto& ref : starting) {
      Component* c = ref.Get();
      // One that went inactive again is queued anew by its next activation.
      if (c == nullptr || c->_started || !c->_activeNow) continue;
      c->_started = true;
      c->OnStart();
    }
  }
  RunComponents(0);
  RunPhase(FramePhase::Tasks);
  RunPhase(FramePhase::Tweens);
  RunPhase(FramePhase::Animation);
  RunPhase(FramePhase::Cameras);
  RunComponents(2);
  RunPhase(FramePhase::Late);
  RunPhase(FramePhase::Render);

  EndOfFrame();
  ++_clock.FrameCount;
  _inFrame = false;
  g_current = saved;
}

void Runtime::StepFrames(int frames) {
  for (int i = 0; i < frames && !_quitRequested; ++i) Step(HeadlessFrameTime);
}

void Runtime::EndOfFrame() {
  if (_handlersDirty) {
    for (auto& list : _handlers)
      list.erase(std::remove_if(list.begin(), list.end(), [](const PhaseHandler& h) { return !h.Fn; }), list.end());
    _handlersDirty = false;
  }
  EndOfFrameFree();
  if (_pendingLoad) {
    std::string name = std::move(*_pendingLoad);
    _pendingLoad.reset();
    ApplySceneLoad(name);
  }
}

// --- scenes --------------------------------------------------------------------------------------

void Runtime::LoadedScenes(std::vector<Scene*>& out) const {
  out.push_back(_active.get());
  out.push_back(_persistent.get());
}

bool Runtime::LoadBuildList(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Log::Error("Runtime.LoadBuildList: cannot read '{}'", path);
    return false;
  }
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    Log::Error("Runtime.LoadBuildList: '{}' is not {{\"scenes\": [names]}}", path);
    return false;
  }
  std::vector<std::string> names;
  for (const auto& n : doc["scenes"]) {
    if (!n.is_string()) {
      Log::Error("Runtime.LoadBuildList: '{}' holds a scene name that is not a string", path);
      return false;
    }
    names.push_back(n.get<std::string>());
  }
  BuildList = std::move(names);
  return true;
}

int Runtime::BuildIndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < BuildList.size(); ++i)
    if (BuildList[i] == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<SceneLoadOperation> Runtime::RequestSceneLoad(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->SceneName = name;
  _pendingLoad = name;
  _pendingOps.push_back(op);
  return op;
}

bool Runtime::LoadSceneNow(const std::string& name) {
  if (_inFrame) {
    Log::Error("Runtime.LoadSceneNow: called inside a frame; use RequestSceneLoad");
    return false;
  }
  Runtime* saved = g_current;
  g_current = this;
  bool ok = SwapScene(name);
  g_current = saved;
  return ok;
}

void Runtime::ApplySceneLoad(const std::string& name) {
  bool ok = SwapScene(name);
  std::vector<std::shared_ptr<SceneLoadOperation>> ops;
  ops.swap(_pendingOps);
  for (auto& op : ops) {
    op->Done = true;
    op->Failed = !ok || op->SceneName != name;
    if (op->Failed) op->Error = ok ? "another scene was loaded instead" : _lastLoadError;
  }
}

void Runtime::Fail(std::string reason) {
  Log::Error("The game cannot go on: {}", reason);
  if (_failure.empty()) _failure = std::move(reason);
  _quitRequested = true;
}

bool Runtime::SwapScene(const std::string& name) {
  if (!_sceneSource) {
    Log::Error("SceneManager: no scene source is installed; cannot load '{}'", name);
    return false;
  }
  // Build first: a scene that fails to build leaves the current one untouched.
  std::optional<std::vector<std::unique_ptr<SceneObject>>> roots = _sceneSource(name);
  if (!roots) {
    _lastLoadError = Log::LastError();  // what the scene source said
    Log::Error("SceneManager: scene '{}' could not be loaded", name);
    return false;
  }
  EndScene(*_active);
  _endedScenes.push_back(std::move(_active));
  _active = std::make_unique<Scene>(*this, name, BuildIndexOf(name));
  TouchHierarchy();
  Scene& scene = *_active;
  OnSceneBuilding.Raise(scene, *roots);
  // Attach everything first, then activate all roots together: objects see each other during
  // their creation, and every OnCreate of the scene runs before any OnStart (which waits for the
  // next update phase).
  std::vector<SceneObject*> attached;
  for (auto& root : *roots) {
    if (root) attached.push_back(&scene.AttachRoot(std::move(root)));
  }
  Lifecycle::RefreshAll(attached.data(), attached.size());
  Log::Info("Scene '{}' loaded", name);
  OnSceneLoaded.Raise(scene);
  // Free the previous scene's memory now that nothing refers to it through the hierarchy.
  EndOfFrameFree();
  return true;
}

void Runtime::EndOfFrameFree() {
  while (!_componentGraveyard.empty() || !_graveyard.empty()) {
    std::vector<Component*> comps;
    comps.swap(_componentGraveyard);
    for (Component* c : comps) {
      auto& list = c->_owner->_components;
      auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
      if (it != list.end()) list.erase(it);
    }
    std::vector<SceneObject*> objs;
    objs.swap(_graveyard);
    // Each list that loses objects is compacted once (a scene of many roots must not be searched
    // once per root). Everything is taken out before anything is freed: a freed object may own a
    // list that still holds another dead object.
    std::unordered_map<const SceneObject*, std::size_t> dead;  // object -> its place in the graveyard
    dead.reserve(objs.size());
    for (std::size_t i = 0; i < objs.size(); ++i) dead.emplace(objs[i], i);
    std::unordered_set<std::vector<std::unique_ptr<SceneObject>>*> lists;
    for (SceneObject* o : objs)
      if (auto* list = o->OwningList()) lists.insert(list);
    std::vector<std::unique_ptr<SceneObject>> freed(objs.size());
    for (auto* list : lists) {
      auto keep = std::stable_partition(list->begin(), list->end(),
                                        [&dead](const auto& p) { return dead.count(p.get()) == 0; });
      for (auto it = keep; it != list->end(); ++it) freed[dead[it->get()]] = std::move(*it);
      list->erase(keep, list->end());
    }
    for (auto& f : freed) f.reset();  // in the order they were destroyed
  }
  _endedScenes.clear();
}

void Runtime::KeepAcrossLoads(SceneObject& object) {
  SceneObject& root = object.Root();
  Scene* from = root._scene;
  if (from == nullptr || from == _persistent.get() || root.IsDestroyed()) return;
  auto& roots = from->_roots;
  auto it = std::find_if(roots.begin(), roots.end(), [&root](const auto& p) { return p.get() == &root; });
  if (it == roots.end()) return;
  std::unique_ptr<SceneObject> owned = std::move(*it);
  roots.erase(it);
  _persistent->_roots.push_back(std::move(owned));
  root.AssignScene(_persistent.get());
  TouchHierarchy();
}

void Runtime::EndScene(Scene& scene) {
  if (!scene._loaded) return;
  OnSceneEnding.Raise(scene);
  scene._loaded = false;
  for (std::size_t i = 0; i < scene._roots.size(); ++i) SceneObject::Destroy(scene._roots[i].get());
}

}  // namespace Engine
