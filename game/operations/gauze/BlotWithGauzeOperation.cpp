#include "game/operations/gauze/BlotWithGauzeOperation.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

#include <algorithm>

void BlotWithGauzeOperation::Construct(std::shared_ptr<IWindowsManager> windowsController) {
  _windowsController = std::move(windowsController);
}

void BlotWithGauzeOperation::OnCreate() {
  Operation::OnCreate();
  // Hidden until Init.
  if (TexturePainter* painter = _painter.Get()) painter->SetActive(false);
}

void BlotWithGauzeOperation::OnDestroy() {
  _cancel.Cancel();
  Operation::OnDestroy();
}

float BlotWithGauzeOperation::Progress() const {
  if (_startProgress == _completePercent) return 0;
  const float progress = (_progress - _startProgress) / (_completePercent - _startProgress);
  return std::clamp(progress, 0.0f, 1.0f);
}

void BlotWithGauzeOperation::Init(Engine::Transform* spawnPoint, OperationsManager* operationsManager) {
  Operation::Init(spawnPoint, operationsManager);
  TexturePainter* painter = _painter.Get();
  if (painter == nullptr) {
    Engine::Log::Error("BlotWithGauzeOperation '{}' has no painter", Name());
    return;
  }
  painter->SetActive(true);
  painter->Init();
  _progress = _startProgress = painter->GetProgress();
}

void BlotWithGauzeOperation::StartOperation() {
  // Open before the base start, whose first logic pass already asks the tutorial to close.
  if (_tutorialWindow) _tutorial.Open(GetRuntime(), _windowsController, _tutorialWindow);
  Operation::StartOperation();
  _completed = false;
  _cancel = Engine::CancellationTokenSource();
  // Bound to this operation: it ends without resuming once the operation is destroyed.
  _monitor = MonitorProgress(_cancel.Token()).Forget(*this, "Gauze progress");
}

void BlotWithGauzeOperation::CompleteOperation() {
  if (_completed) return;
  _completed = true;
  _cancel.Cancel();
  // Reading the tutorial is no slowness of the player's.
  const bool tutorialOpen = _tutorial.IsOpen();
  _tutorial.Close(GetRuntime());
  if (tutorialOpen) ExcludeFromRating(_tutorial.SecondsOpen());
  if (TexturePainter* painter = _painter.Get()) {
    painter->PaintAll();
    // The whole mask is cleared now: its share is 1 without reading it back, so a completed
    // operation's Progress reads done (1) rather than the last sample taken before the fill.
    _progress = 1;
  }
  Operation::CompleteOperation();
}

Engine::Task<> BlotWithGauzeOperation::MonitorProgress(Engine::CancellationToken cancel) {
  while (!cancel.IsCancellationRequested()) {
    TexturePainter* painter = _painter.Get();
    if (painter == nullptr) co_return;  // the area went (a scene reload): nothing to measure
    if (!painter->IsReady()) {
      // Its start failed (said then): nothing can be measured, so the operation completes rather
      // than holding the level up; a frame later, never inside its own start.
      co_await Engine::Wait::NextFrame();
      if (cancel.IsCancellationRequested() || _completed) co_return;
      Engine::Log::Error("BlotWithGauzeOperation '{}': its painter could not start, so the area is taken as blotted",
                         Name());
      CompleteOperation();
      co_return;
    }
    _progress = co_await painter->RequestProgress();
    if (cancel.IsCancellationRequested() || _completed) co_return;
    // An area already as clean as asked at the start has nothing left to blot: its Progress reads
    // 0 throughout, and it completes at the first read instead of holding the level up.
    if (Progress() >= _completePercent || _startProgress >= _completePercent) {
      CompleteOperation();
      co_return;
    }
  }
}

void BlotWithGauzeOperation::LiftToSpawnHeight() {
  if (!TargetPositionController) return;
  Engine::Vec3 target = TargetPositionController->Value();
  if (const Engine::Transform* spawn = _spawnPoint.Get()) target.y = spawn->Position().y;
  TargetPositionController->SetValue(target);
}

void BlotWithGauzeOperation::CheckInput() {
  const bool wasPainting = _paint;
  _paint = true;
  const Engine::Camera* camera = _camera.Get();
  std::optional<Engine::Physics::RaycastHit> hit;
  if (camera != nullptr && IsInput()) {
    const Engine::Ray ray = camera->ScreenPointToRay(GetInputPosition());
    hit = Engine::Physics::Raycast(
        {.Origin = ray.Origin, .Direction = ray.Direction, .MaxDistance = 100, .LayerMask = _layerMask});
  }
  if (hit) {
    if (TargetPositionController) TargetPositionController->SetValue(hit->Point);
    _textureCoord = hit->TextureCoord;
    // The dab: each time the gauze comes down on the wound, not for every frame it rubs.
    if (!wasPainting)
      if (Instrument* gauze = CurrentInstrument()) gauze->Voice();
  } else {
    LiftToSpawnHeight();
    _paint = false;
  }
}

void BlotWithGauzeOperation::OnPointerDown() {
  CheckInput();
}

void BlotWithGauzeOperation::OnPointerUp() {
  LiftToSpawnHeight();
  _paint = false;
}

void BlotWithGauzeOperation::OnDrag(InputType type, float delta) {
  (void)type;
  (void)delta;
  CheckInput();
}

void BlotWithGauzeOperation::DoLogic() {
  TexturePainter* painter = _painter.Get();
  if (_paint && painter != nullptr) {
    painter->Paint(_textureCoord);
  } else {
    UpdateInstrumentPosition();
  }
  if (_tutorial.Update(GetRuntime())) ExcludeFromRating(_tutorial.SecondsOpen());
  MoveInstrumentToTargetPosition();
}
