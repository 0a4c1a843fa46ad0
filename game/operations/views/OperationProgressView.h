#pragma once
// The progress bar of the running operation: shown from an operation's start, its fill follows
// the operation's progress smoothly (a share of the gap each frame, `_speed` per second), and it
// hides again when the operation completes and at every level start.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Image.h"
#include "game/level/LevelNotifier.h"

#include <memory>
#include <optional>

class OperationProgressView : public Engine::Component {
 public:
  void Construct(std::shared_ptr<LevelNotifier> levelNotifier);
  void Refresh();

  // For bars built in code (tests, tools); authored bars read "_image".
  void SetImage(Engine::Ui::Image* image) { _image = image; }

  static void Describe(Engine::TypeBuilder<OperationProgressView>& t);

 protected:
  void OnCreate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

 private:
  void OnOperationStarted(Operation& operation);
  void OnOperationCompleted(Operation& prev);
  Engine::Task<void> UpdateProgress(Engine::Ref<Operation> operation, Engine::CancellationToken cancel);

  Engine::Ref<Engine::Ui::Image> _image;
  float _speed = 2;
  std::shared_ptr<LevelNotifier> _levelNotifier;
  std::optional<Engine::CancellationTokenSource> _cancel;
};
