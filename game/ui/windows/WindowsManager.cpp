/*
 * Keeps windows in a list whose last entry is the top, making each from its template on first
 * opening and reusing it while it lives. A request finds the window by its data and may start a
 * closing; the rest then happens in that closing's callback, ActivateWindow for an opening and
 * DeactivateWindow for a close. Requests can overlap, so callbacks carry the opening count seen at
 * the request, and one with an outdated count hides nothing. Setup has to come before the first
 * request, which runs Init once.
 */
#include "game/ui/windows/WindowsManager.h"

#include "engine/authoring/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/di/Instantiator.h"
#include "engine/ui/Canvas.h"
#include "game/ui/windows/WindowData.h"

#include <algorithm>

namespace DarirUreDuvideder::UserInterfaceManager {

// Callbacks hold weak pointers to this cell, so a closing that ends after the manager is gone
// finds nothing to lock and does no work.
WindowsManager::WindowsManager() : _self(std::make_shared<WindowsManager*>(this)) {}

WindowsManager::~WindowsManager() = default;

void WindowsManager::Setup(Engine::Di::Container& container, Engine::Ref<Engine::Ui::Canvas> canvas) {
  _container = &container;
  _canvas = std::move(canvas);
}

void WindowsManager::Init() {
  // Set first, so a failed Init is not repeated, nor its error logged, on later requests.
  _inited = true;
  const Engine::Ui::Canvas* prototype = _canvas.Get();
  // From here the field means the live canvas, not its template. Cleared now, it stays null on an
  // early return, and CreateWindow cannot put windows under the template.
  _canvas = nullptr;
  if (_container == nullptr) {
    Engine::Log::Error("WindowsManager: not set up with a container; no window can be made");
    return;
  }
  if (prototype == nullptr) {
    Engine::Log::Error("WindowsManager: no canvas template is set; windows are made at the scene root");
    return;
  }
  Engine::SceneObject* instance = _container->GetInstantiator().Instantiate(prototype->Owner());
  if (instance != nullptr) _canvas = instance->GetComponent<Engine::Ui::Canvas>();
}

Engine::Ui::Canvas* WindowsManager::WindowsCanvas() const {
  return _inited ? _canvas.Get() : nullptr;
}

// The key is the asset's address, so two assets with equal names are two windows. A destroyed
// instance reads as null, and OpenWindow then makes a new one over the old entry.
Window* WindowsManager::FindWindow(const WindowData& data) const {
  auto found = _windowsDictionary.find(&data);
  return found != _windowsDictionary.end() ? found->second.Instance.Get() : nullptr;
}

std::vector<Window*> WindowsManager::Windows() const {
  std::vector<Window*> windows;
  for (const auto& window : _windowsList)
    if (Window* w = window.Get()) windows.push_back(w);
  return windows;
}

void WindowsManager::Prune() {
  _windowsList.erase(std::remove_if(_windowsList.begin(), _windowsList.end(),
                                    [](const Engine::Ref<Window>& w) { return w.Get() == nullptr; }),
                     _windowsList.end());
}

Window* WindowsManager::LastWindow() {
  Prune();
  return _windowsList.empty() ? nullptr : _windowsList.back().Get();
}

// Removing before appending keeps one entry per window: raising A in [A, B, C] gives [B, C, A].
void WindowsManager::MoveToTop(Window& window) {
  auto at = std::find_if(_windowsList.begin(), _windowsList.end(),
                         [&](const Engine::Ref<Window>& w) { return w.Get() == &window; });
  if (at != _windowsList.end()) _windowsList.erase(at);
  _windowsList.emplace_back(&window);
}

Window* WindowsManager::CreateWindow(const std::shared_ptr<WindowData>& data) {
  if (_container == nullptr) return nullptr;
  const Window* prototype = data->WindowPrefab().Get();
  if (prototype == nullptr) {
    Engine::Log::Error("WindowsManager: the window '{}' has no template", data->AssetName());
    return nullptr;
  }
  std::unique_ptr<Engine::SceneObject> clone = Engine::CloneDetached(prototype->Owner(), _container->Registry());
  if (!clone) return nullptr;
  // Made hidden: ActivateWindow shows it, and its opening animation starts then.
  clone->SetActive(false);
  clone->SetName(data->AssetName());
  Engine::Ui::Canvas* canvas = _canvas.Get();
  // Without a canvas (its template is missing) the container's instantiator puts the window where
  // it puts the canvas: at the root of the scene being played.
  Engine::SceneObject* made = canvas != nullptr ? &canvas->Owner().AddChild(std::move(clone))
                                                : _container->GetInstantiator().Instantiate(*clone);
  if (made == nullptr) return nullptr;
  Engine::SceneObject& object = *made;
  Window* window = object.GetComponent<Window>();
  if (window == nullptr) {
    Engine::Log::Error("WindowsManager: the template of '{}' has no Window on its root", data->AssetName());
    Engine::SceneObject::Destroy(&object);
    return nullptr;
  }
  window->Data = data;
  _windowsDictionary[data.get()] = Entry{data, window};
  return window;
}

void WindowsManager::OpenWindow(const std::shared_ptr<WindowData>& data, bool closeLastWindow) {
  if (!data) {
    Engine::Log::Error("WindowsManager.OpenWindow: no window was given");
    return;
  }
  if (!_inited) Init();
  Window* window = FindWindow(*data);
  if (window == nullptr) window = CreateWindow(data);
  if (window == nullptr) return;

  _nextWindow = window;
  OpenRequest request{.Next = window, .Closed = nullptr, .ClosedOpenings = 0, .NeedClose = closeLastWindow};
  Window* top = LastWindow();
  // An inactive top has no closing to wait for, so the new window is shown at once. The top may be
  // the requested window itself: it closes, then reopens from the callback.
  if (closeLastWindow && top != nullptr && top->Owner().ActiveSelf()) {
    request.Closed = top;
    request.ClosedOpenings = top->Openings();
    std::weak_ptr<WindowsManager*> self = _self;
    top->CloseWindow([self, request] {
      if (auto manager = self.lock()) (*manager)->ActivateWindow(request);
    });
    return;
  }
  ActivateWindow(request);
}

void WindowsManager::ActivateWindow(const OpenRequest& request) {
  Window* next = request.Next.Get();
  if (next == nullptr) return;  // destroyed while the closing ran
  // The window this request closed is hidden, unless a later request opened it again meanwhile.
  Window* closed = request.Closed.Get();
  // With 3 openings at the request and 4 now, the window was reopened and stays visible. A window
  // hidden here keeps its list entry, so OpenPreviousWindow can return to it.
  if (request.NeedClose && closed != nullptr && closed != next && closed->Openings() == request.ClosedOpenings)
    closed->Owner().SetActive(false);
  Prune();
  MoveToTop(*next);
  // Read before MarkOpened clears it.
  const bool wasClosing = next->IsClosing();
  next->MarkOpened();
  Engine::SceneObject& object = next->Owner();
  if (!object.ActiveSelf()) {
    // Injected from this manager's container at its first activation, whichever scene is active.
    if (_container != nullptr)
      _container->GetInstantiator().Within([&] { object.SetActive(true); });
    else
      object.SetActive(true);
  } else if (wasClosing) {
    // The object is still active, so no activation hook will start the opening. The count raised
    // above has already made any pending DeactivateWindow stale.
    next->ReplayOpening();
  }
}

void WindowsManager::DeactivateWindow(const Engine::Ref<Window>& window, std::uint64_t openings) {
  Window* closed = window.Get();
  // Opened again since this close was asked for: the later opening stands.
  if (closed == nullptr || closed->Openings() != openings) return;
  closed->Owner().SetActive(false);
  Prune();
  auto at = std::find_if(_windowsList.begin(), _windowsList.end(),
                         [&](const Engine::Ref<Window>& w) { return w.Get() == closed; });
  if (at != _windowsList.end()) _windowsList.erase(at);
  // The closed window goes just below the new top: closing C in [A, B, C] leaves [A, B], index 1,
  // and gives [A, C, B]. A lone window goes back in at index 0.
  const auto index = _windowsList.empty() ? 0 : static_cast<std::ptrdiff_t>(_windowsList.size()) - 1;
  _windowsList.insert(_windowsList.begin() + index, Engine::Ref<Window>(closed));
}

void WindowsManager::OpenPreviousWindow(bool closeLastWindow) {
  if (!_inited) Init();
  // Pruning first means the size counts live windows only and `previous` is not null. Going back
  // in [A, B] raises A and gives [B, A], so a second call returns to B.
  Prune();
  if (_windowsList.size() < 2) return;
  Window* previous = _windowsList[_windowsList.size() - 2].Get();
  const std::shared_ptr<WindowData> data = previous->Data;
  OpenWindow(data, closeLastWindow);
}

void WindowsManager::CloseWindow(const std::shared_ptr<WindowData>& data) {
  if (!data) {
    Engine::Log::Error("WindowsManager.CloseWindow: no window was given");
    return;
  }
  if (!_inited) Init();
  Window* window = FindWindow(*data);
  if (window == nullptr) {
    Engine::Log::Error("Окно с именем '{}' не найдено", data->AssetName());
    return;
  }
  _nextWindow = window;
  const std::uint64_t openings = window->Openings();
  std::weak_ptr<WindowsManager*> self = _self;
  window->CloseWindow([self, ref = Engine::Ref<Window>(window), openings] {
    if (auto manager = self.lock()) (*manager)->DeactivateWindow(ref, openings);
  });
}

void WindowsManager::CloseCurrentWindow() {
  if (!_inited) Init();
  // Takes the last entry even if it is hidden; unlike CloseWindow, finding no window is not an
  // error here.
  Window* top = LastWindow();
  if (top == nullptr) return;
  _nextWindow = top;
  const std::uint64_t openings = top->Openings();
  std::weak_ptr<WindowsManager*> self = _self;
  top->CloseWindow([self, ref = Engine::Ref<Window>(top), openings] {
    if (auto manager = self.lock()) (*manager)->DeactivateWindow(ref, openings);
  });
}

}  // namespace DarirUreDuvideder::UserInterfaceManager
