#pragma once
// The base of every surgical operation: one component per step the player performs on a patient.
//
// The base owns what all operations share: the instrument (created from the target instrument's
// template at the level's spawn point when the operation starts, destroyed when it completes),
// the per-frame logic task that calls DoLogic(), the subscription to UIInput's pointer events
// while the operation runs, and onComplete, through which the operations manager learns the step
// is done. Each kind implements Progress and DoLogic and completes itself.
//
// Rating: every operation judges how it was done, 0..1 (Rating). The base judges what all kinds
// share: the game seconds from StartOperation to completion (less the seconds a tutorial window
// kept the player reading, ExcludeFromRating) against the par (ParSeconds; 1 within par, falling
// linearly to 0 at OVER_PAR_ZERO times par) and the wrong
// moves made towards this step (NoteWrongMove: a press on a grey button, a drop on the wrong
// piece; each costs WRONG_MOVE_COST). A kind adds its own judgement through KindRating (a swipe:
// how far the finger strayed from the line). Rating = KindRating x the time's rating, less the
// wrong moves, clamped to [0, 1].
//
// The par: the operation's authored _parSeconds, or with none (0, the default) the kind's own
// (KindParSeconds: a swipe is quicker than an x-ray scan; suction and tweezers grow with the work
// they ask for), times the level's par scale (OperationsManager::ParScale: what the level
// authors, a boss patient more, times the campaign's tightening by level and round).
//
// States (implied by the calls, not stored): authored; initialised (Init, object hidden);
// waiting (its stage began, object shown); running (StartOperation); completed.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Tasks.h"
#include "game/input/UIInput.h"
#include "game/operations/IdleHint.h"
#include "game/operations/Instrument.h"
#include "game/operations/ItemsContainer.h"
#include "game/operations/OperationInstrument.h"

#include <memory>
#include <string_view>

class OperationsManager;

class Operation : public Engine::Component {
 public:
  using Requires = std::tuple<ItemsContainer>;

  // Raised once by CompleteOperation with this operation.
  Engine::Callback<Operation&> onComplete;
  // Raised when the player visibly slips (a cut far off its line), for the patient to wince.
  Engine::Callback<Operation&> onSlip;

  std::unique_ptr<OperationInstrument::SpeedControll> Speed;
  std::unique_ptr<OperationInstrument::TargetPosition> TargetPositionController;

  // The instrument the player must deliver: the chain's last item when it is an InstrumentData.
  [[nodiscard]] InstrumentData* Target() const;
  [[nodiscard]] ItemsContainer* Container() const { return _container.Get(); }
  // Fraction done: 0 before the player did anything, 1 or more when the goal is met.
  [[nodiscard]] virtual float Progress() const = 0;

  virtual void Init(Engine::Transform* spawnPoint, OperationsManager* operationsManager);
  virtual void StartOperation();

  [[nodiscard]] Instrument* CurrentInstrument() const { return _instrument.Get(); }
  // The hint hand this operation shows while the player is idle, or null for an operation without.
  [[nodiscard]] virtual IdleHint* Hint() { return nullptr; }
  [[nodiscard]] bool IsLogicRunning() const { return _logicCoroutine.IsRunning(); }
  // The registered class name of this kind ("ScalpelOperation"), as the game's trace reports it.
  [[nodiscard]] std::string_view KindName() const;

  // ---- rating ----
  static constexpr float WRONG_MOVE_COST = 0.15f;
  static constexpr float OVER_PAR_ZERO = 3.0f;
  // How well this step was done, 0..1 (see above); meaningful once it completed.
  [[nodiscard]] float Rating() const;
  // The kind's own judgement of the run, 0..1; 1 for kinds judged on time and wrong moves alone.
  [[nodiscard]] virtual float KindRating() const { return 1; }
  // The rating of `seconds` spent against a par of `par` seconds (1 for a par of 0 or less).
  [[nodiscard]] static float TimeRating(double seconds, float par);
  // Game seconds from StartOperation to completion (to now while it runs; 0 before it started),
  // less the excluded seconds.
  [[nodiscard]] double Seconds() const;
  // Seconds that do not count against the par (a tutorial window open over this step); negative
  // or non-finite amounts are ignored.
  void ExcludeFromRating(double seconds);
  // The par of this run in game seconds (see above).
  [[nodiscard]] float ParSeconds() const;
  // The par of this kind of step at a par scale of 1, when the operation authors none.
  [[nodiscard]] virtual float KindParSeconds() const { return DEFAULT_PAR_SECONDS; }
  static constexpr float DEFAULT_PAR_SECONDS = 15;
  // Sets the authored par (0: the kind's own).
  void SetParSeconds(float par) { _parSeconds = par; }
  // A wrong move made while this step was the one to do.
  void NoteWrongMove() { ++_wrongMoves; }
  [[nodiscard]] int WrongMoves() const { return _wrongMoves; }

  static void Describe(Engine::TypeBuilder<Operation>& t);

 protected:
  virtual void CompleteOperation();
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnDrag(InputType type, float delta) {
    (void)type;
    (void)delta;
  }
  virtual void DoLogic() = 0;

  void OnCreate() override;
  void OnDestroy() override;

  // Writes the start to the game's trace (the base start does; a kind that starts without it
  // calls this); CompleteOperation writes the completion.
  void TraceStart();
  // Starts another logic task (does not stop a running one).
  void StartLogic();
  // While a pointer is held, the target follows it on the table.
  void UpdateInstrumentPosition();
  // One step of the glide: constant speed, never past the target.
  void MoveInstrumentToTargetPosition();
  [[nodiscard]] bool IsInput() const;
  [[nodiscard]] Engine::Vec2 GetInputPosition() const;
  // The table point under a screen point, at the target's current height; the current target
  // when nothing (within 100 units, on the default ray-cast layers) is under it.
  [[nodiscard]] Engine::Vec3 GetPositionXZ(Engine::Vec2 input) const;

  Engine::Ref<ItemsContainer> _container;
  float _instrumentMoveSpeed = 10;
  Engine::Ref<Engine::Camera> _camera;
  Engine::Ref<Engine::Transform> _spawnPoint;
  Engine::Ref<Instrument> _instrument;
  Engine::TaskHandle _logicCoroutine;
  Engine::Ref<OperationsManager> _operationsManager;
  float _parSeconds = 0;  // 0: the kind's own par

 private:
  Engine::FrameTask DoLogicCoroutine();
  void Subscribe();
  void Unsubscribe();
  void HandlePointerDown() { OnPointerDown(); }
  void HandlePointerUp() { OnPointerUp(); }
  void HandleDrag(InputType type, float delta) { OnDrag(type, delta); }

  // Game time of the start and of the completion (negative: not yet).
  double _ratingStart = -1;
  double _ratingEnd = -1;
  double _excluded = 0;
  int _wrongMoves = 0;
  // Game time of the last start, and whether its completion is still to be traced.
  double _startedAt = 0;
  bool _traced = false;
};
