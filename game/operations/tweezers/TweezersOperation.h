#pragma once
// Pulling foreign bodies out with tweezers and laying them on the tray.
//
// The tweezers follow the finger over the patient. When their grip point hovers over a remaining
// body they dip to it and close on it (no tap needed); the player pulls them a short way from the
// grab point for a few frames until the body comes free; they rise to the carrying height and
// follow the finger again; over the tray they dip onto its next free point, lay the body there,
// open, and rise back once the release has run its length (MoveDown + MoveUp). The operation
// completes when the last body lies on the tray. The step-by-step behaviour is in
// TweezersStates.h.
//
// Init collects the holes the bodies sit in (each body's parent, in authored order) into
// Targets, for the clamps of the tweezers stapler, and disables the bodies' colliders until the
// operation starts; a body laid on the tray keeps its collider disabled.
//
// A press that lands on a remaining body (within twice the grip's check radius of it on the table)
// sends the tweezers to that body even if the finger moves on at once, so a player who presses on
// a shard and drags carries it; following the finger alone, the tweezers would glide behind it
// and miss the shard unless the finger held still over it.
//
// Hint (IdleHint): in the picking and carrying steps, once idle since the last grab or release
// (the clock starts at 0), the hand shows over the first remaining body or over the next tray
// point, and stays there until the next grab or release. With no body left there is no hint.
//
// Rating: a body let go off the tray (the finger lifted while carrying it) falls back into the
// hole it came from and must be pulled again; each such drop costs DROP_COST of KindRating.
//
// Completion happens inside the callback of the last release's dip, never during StartOperation.
// A level needs at least one body: with none Progress is 0 and the operation never completes.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/operations/Operation.h"
#include "game/operations/tweezers/Tweezer.h"
#include "game/operations/tweezers/TweezersStates.h"
#include "game/operations/tweezers/TweezersTable.h"

#include <memory>
#include <vector>

// Pull tuning, authored inside the operation.
struct TweezersStats {
  // World units the tweezers must be pulled from the grab point.
  float pullDistance = 0.1f;  // NOLINT(readability-identifier-naming): the authored names
  // Pull progress added per frame at that distance.
  float pillDeltaProgress = 0.1f;  // NOLINT(readability-identifier-naming)

  static void Describe(Engine::TypeBuilder<TweezersStats>& t);
};

class TweezersOperation : public Operation {
 public:
  TweezersOperation();

  float MoveDown = 0.3f;  // seconds of each dip, and of the wait before closing
  float MoveUp = 0.3f;    // added to MoveDown for the length of the release
  ::TweezersStats TweezersStats;

  // 1 − bodies left / bodies at Init (0 for a level without bodies).
  [[nodiscard]] float Progress() const override;
  // Grows with the foreign bodies to pull out.
  [[nodiscard]] float KindParSeconds() const override;
  void Init(Engine::Transform* spawnPoint, OperationsManager* operationsManager) override;
  void StartOperation() override;

  // The holes the bodies sat in, in authored order; unchanged as the bodies leave.
  [[nodiscard]] const std::vector<Engine::Ref<Engine::Transform>>& Targets() const { return _targetHoles; }
  // The running instrument, when it is tweezers.
  [[nodiscard]] Tweezer* GetTweezer() const;
  // What the last search found under the tweezers (maybe not a body, maybe nothing).
  [[nodiscard]] Engine::Collider* CurrentTarget() const { return _currTarget.Get(); }
  [[nodiscard]] std::size_t TargetsLeft() const { return _targets.size(); }
  // The first body still to be removed, or null.
  [[nodiscard]] Engine::Collider* FirstRemainingTarget() const;
  [[nodiscard]] Tweezers::IState* State() const { return _state.get(); }
  // The body the last press landed on, until the tweezers close on a body.
  [[nodiscard]] Engine::Collider* PressedBody() const { return _pressedBody.Get(); }
  [[nodiscard]] IdleHint* Hint() override { return &_hint; }
  [[nodiscard]] TweezersTable* Table() const { return _table.Get(); }
  // Bodies let go off the tray since the start.
  [[nodiscard]] int Drops() const { return _drops; }
  static constexpr float DROP_COST = 0.3f;
  [[nodiscard]] float KindRating() const override;

  // ---- used by the states ----
  void ChangeState(std::shared_ptr<Tweezers::IState> state);
  // The target follows the held pointer (or, while picking, the body a press landed on); the
  // tweezers glide after it.
  void Move();
  // Searches under the tweezers; true when a remaining body is there.
  bool IsTargetFound();
  // Takes the found body out of later searches.
  void ReserveTarget();
  [[nodiscard]] Engine::Vec3 GetTargetPosition() const;
  void GrabTarget();
  [[nodiscard]] bool IsFingerDown() const { return IsInput(); }
  // Lets the held body fall back into the hole it was pulled from, to be found again.
  void DropHeld();
  // Starts laying the held body on the tray's next point; returns the length of the release.
  float ReleaseOnTable(TweezersTable& table);
  // The tweezers' dip to a body: MoveDown to get there and as long again before they close.
  void StartGrabDip(const std::shared_ptr<Tweezers::Grab>& grab);

  static void Describe(Engine::TypeBuilder<TweezersOperation>& t);

 protected:
  void CompleteOperation() override;
  void DoLogic() override;
  void OnPointerDown() override;

 private:
  [[nodiscard]] std::vector<Engine::Ref<Engine::Transform>> CollectTargetHoles() const;
  void OnReleased(Engine::Vec3 oldPosition, const Engine::Ref<TweezersTable>& table);
  Engine::FrameTask GrabDip(std::weak_ptr<Tweezers::Grab> grab, Engine::Vec3 targetPosition);

  std::vector<Engine::Ref<Engine::Transform>> _targetHoles;
  Engine::Ref<TweezersTable> _table;
  std::vector<Engine::Ref<Engine::Collider>> _targets;
  IdleHint _hint{5};
  Engine::Ref<Engine::Collider> _currTarget;
  Engine::Ref<Engine::Collider> _pressedBody;
  std::shared_ptr<Tweezers::IState> _state;
  int _targetsCount = 0;
  int _drops = 0;
  // Where the held body lay before the grab, and under what.
  Engine::Ref<Engine::Transform> _heldHole;
  Engine::Vec3 _heldFrom{0};
};
