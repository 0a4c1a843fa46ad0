#pragma once
// The tray beside the patient: the tweezers lay each body on its next free point. Its object
// carries the collider that the tweezers' downward search finds.
//
// The tray shows (its tween played forwards) when a tweezers operation starts and hides (played
// backwards) when any operation completes, so it is gone once the bodies are out. Parked off the
// table it draws nothing: its children (the art, the points) are hidden from its first frame
// until it slides in and again once it has slid out, so no edge of it peeks in on a wide screen
// or on the level's start screen. Points are used
// from the front of the list and never handed out twice; with none left a body goes to the world
// origin.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/level/LevelNotifier.h"
#include "game/toolkit/tweens/AbstractTween.h"

#include <memory>
#include <vector>

class TweezersTable : public Engine::Component {
 public:
  void Construct(std::shared_ptr<LevelNotifier> levelChangesNotifier);

  // World position of the next free point (the origin when none is left).
  [[nodiscard]] Engine::Vec3 GetPoint() const;
  // As GetPoint, and that point is used up.
  Engine::Vec3 GetPointAndRemove();
  [[nodiscard]] std::size_t PointsLeft() const { return _points.size(); }
  [[nodiscard]] DarirUreDuvideder::Tweens::AbstractTween* Tween() const { return _tween.Get(); }

  static void Describe(Engine::TypeBuilder<TweezersTable>& t);

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void OnOperationStarted(Operation& operation);
  void OnOperationCompleted(Operation& prev);
  void PlayTween(bool straight);
  void OnTweenCompleted();
  void ShowChildren(bool shown);

  Engine::Ref<DarirUreDuvideder::Tweens::AbstractTween> _tween;
  std::vector<Engine::Ref<Engine::Transform>> _points;
  std::shared_ptr<LevelNotifier> _levelChangesNotifier;
  bool _subscribed = false;
  bool _out = false;  // slid in, or sliding in
};
