#pragma once
// Blotting a bloody area with gauze: where the finger touches the area's mesh collider, the gauze
// goes down onto the surface and the painter (TexturePainter) clears the blood mask around the
// touched texel every logic frame. The cleared share is read back asynchronously, one request at
// a time, by a monitor task; the operation completes when its Progress reaches _completePercent.
// A tutorial window opens at the start and closes on the first new press after it could be read
// (TutorialWindowGate); blotting works meanwhile.
//
// Progress is normalised: 0 at the share measured at Init, 1 at _completePercent; the monitor
// compares that normalised value with _completePercent itself, so with the default 0.8 the player
// sees 0.8 at completion. The monitor ends when the operation completes or is destroyed, and
// quietly when the painter goes; its first request is read one frame after the start at the
// earliest, so the operation never completes inside StartOperation.

#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/tasks/Tasks.h"
#include "game/operations/Operation.h"
#include "game/operations/gauze/TexturePainter.h"
#include "game/ui/windows/IWindowsManager.h"
#include "game/ui/windows/TutorialWindowGate.h"
#include "game/ui/windows/WindowData.h"

#include <memory>

class BlotWithGauzeOperation : public Operation {
 public:
  using WindowData = DarirUreDuvideder::UserInterfaceManager::WindowData;
  using IWindowsManager = DarirUreDuvideder::UserInterfaceManager::IWindowsManager;

  void Construct(std::shared_ptr<IWindowsManager> windowsController);

  [[nodiscard]] float Progress() const override;
  [[nodiscard]] float KindParSeconds() const override { return 16; }
  void Init(Engine::Transform* spawnPoint, OperationsManager* operationsManager) override;
  void StartOperation() override;

  [[nodiscard]] TexturePainter* Painter() const { return _painter.Get(); }
  [[nodiscard]] float CompletePercent() const { return _completePercent; }
  [[nodiscard]] float MeasuredProgress() const { return _progress; }
  [[nodiscard]] float StartProgress() const { return _startProgress; }
  [[nodiscard]] bool IsPainting() const { return _paint; }
  // True once the tutorial window was closed.
  [[nodiscard]] bool TutorialShown() const { return _tutorial.WasClosed(); }
  [[nodiscard]] bool IsMonitoring() const { return _monitor.IsRunning(); }
  [[nodiscard]] Engine::Vec2 TextureCoord() const { return _textureCoord; }
  [[nodiscard]] Engine::LayerMask Layers() const { return _layerMask; }

  static void Describe(Engine::TypeBuilder<BlotWithGauzeOperation>& t);

 protected:
  void CompleteOperation() override;
  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnDrag(InputType type, float delta) override;
  void DoLogic() override;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void CheckInput();
  // The target keeps its x and z and takes the spawn point's height.
  void LiftToSpawnHeight();
  Engine::Task<> MonitorProgress(Engine::CancellationToken cancel);

  Engine::Ref<TexturePainter> _painter;
  Engine::LayerMask _layerMask;
  float _completePercent = 0.8f;
  std::shared_ptr<WindowData> _tutorialWindow;
  std::shared_ptr<IWindowsManager> _windowsController;
  Engine::Vec2 _textureCoord{0, 0};
  DarirUreDuvideder::UserInterfaceManager::TutorialWindowGate _tutorial;
  float _progress = 0;
  float _startProgress = 0;
  bool _paint = false;
  Engine::CancellationTokenSource _cancel;
  Engine::TaskHandle _monitor;
  bool _completed = false;
};
