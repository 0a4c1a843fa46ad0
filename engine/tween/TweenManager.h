#pragma once
// Tweening: values that move from their present state to a goal over time, with easing, loops,
// delays and a completion callback. Tween.h has the functions that start tweens; this is the
// runtime service that owns and advances them.
//
// Ownership: the manager owns every tween record (a pool reused without allocation in steady
// state); game code holds TweenHandles, which are generation-checked ids and never keep a tween
// or its target alive. A tween is bound to its target through the target's LifeBlock (as a Ref
// is): when the target is destroyed, the tween is killed silently at its next update (no
// completion callback), and queries on its handle answer "not active" at once.
//
// Each frame, in FramePhase::Tweens, the manager advances every playing tween in creation order
// (so several tweens on one target apply in the order they were made), by the clock's scaled frame
// time, or its real frame time for tweens set to ignore the time scale. A tween takes its start
// value from the property when it first runs (after its delay, or on the first Goto); a tween
// created during the tween phase first runs in the next frame. A zero duration completes at the
// first update, at the end value.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenPath.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace Engine {

class Transform;

namespace Detail {

// How a tween turns its eased progress into a value.
enum class TweenInterp : std::uint8_t {
  Lerp,   // start + (end - start) * eased, component-wise on up to four floats
  Euler,  // Euler angles (the difference already chosen by the rotate mode)
  Slerp,  // rotations, always the shortest way
  Path,   // a world-space path of the target transform
  Punch,  // an oscillation around the start value that dies out and ends on it
};

using TweenGetter = Vec4 (*)(void* target);
using TweenSetter = void (*)(void* target, const Vec4& value);

}  // namespace Detail

// Everything needed to create one tween; filled in by the functions of Tween.h.
struct TweenDefinition {
  LifeBlock* Life = nullptr;  // the target's lifetime (required)
  void* Target = nullptr;     // passed to Get and Set
  Detail::TweenGetter Get = nullptr;
  Detail::TweenSetter Set = nullptr;
  // Used instead of Get/Set when set (typed property tweens of other modules' objects).
  std::function<Vec4()> CustomGet;
  std::function<void(const Vec4&)> CustomSet;
  Detail::TweenInterp Interp = Detail::TweenInterp::Lerp;
  Vec4 End{0};  // the goal; for punches, the punch vector
  float Duration = 0;
  RotateMode Rotate = RotateMode::Fast;
  // Paths: the target must be a Transform; Get/Set act on its world position.
  std::vector<Vec3> Waypoints;
  PathType Path = PathType::Linear;
  PathMode Mode = PathMode::Full3D;
  int Resolution = 10;
  // Punches.
  int Vibrato = 10;
  float Elasticity = 1;
};

class TweenManager {
 public:
  explicit TweenManager(Runtime& runtime);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager of `runtime` (created on first use).
  [[nodiscard]] static TweenManager& Of(Runtime& runtime) { return runtime.Service<TweenManager>(); }

  // Starts a tween (playing). A definition without a live target, without accessors, or with a
  // non-finite goal or duration is rejected (logged) and gives an empty handle.
  [[nodiscard]] TweenHandle Create(TweenDefinition definition);

  // Advances every playing tween; the Tweens phase calls it with the clock's frame times.
  void Update(double scaledDeltaTime, double unscaledDeltaTime);

  // Tweens neither completed nor killed (including those whose target died since the last update).
  [[nodiscard]] std::size_t ActiveCount() const;
  // Kills every tween without completing it.
  void KillAll();

  [[nodiscard]] LifeBlock* GetLifeBlock() const { return _life; }

 private:
  friend class TweenHandle;

  struct Record {
    std::uint32_t Generation = 1;
    bool InUse = false;
    bool Playing = false;
    bool StartTaken = false;
    bool IgnoreTimeScale = false;
    bool OrientToPath = false;
    Detail::TweenInterp Interp = Detail::TweenInterp::Lerp;
    Ease Easing = DEFAULT_EASE;
    LoopType Loop = LoopType::Restart;
    RotateMode Rotate = RotateMode::Fast;
    PathMode Mode = PathMode::Full3D;
    PathType PathKind = PathType::Linear;
    int Loops = 1;
    int Resolution = 10;
    int Vibrato = 10;
    float Elasticity = 1;
    float Duration = 0;
    float Delay = 0;
    double DelayElapsed = 0;
    double Position = 0;  // seconds into the loops
    LifeBlock* Life = nullptr;
    void* Target = nullptr;
    Detail::TweenGetter Get = nullptr;
    Detail::TweenSetter Set = nullptr;
    std::function<Vec4()> CustomGet;
    std::function<void(const Vec4&)> CustomSet;
    Vec4 Start{0};
    Vec4 End{0};
    Vec4 Change{0};
    std::vector<Vec3> Waypoints;
    TweenPath PathData;
    std::function<void()> OnComplete;
  };
  struct ActiveEntry {
    std::uint32_t Index;
    std::uint32_t Generation;
  };

  // The record behind a handle while it is in use and its target alive; a record whose target
  // died is freed here (silently) and null is returned.
  Record* Resolve(std::uint32_t index, std::uint32_t generation);
  [[nodiscard]] const Record* Peek(std::uint32_t index, std::uint32_t generation) const;
  void Free(Record& record, std::uint32_t index);
  void Advance(Record& record, std::uint32_t index, double delta);
  // Where a time in seconds falls: which loop, and how far into it (0..1).
  struct LoopPoint {
    std::int64_t Loop = 0;
    float T = 1;
  };
  // The parts of Create: the definition checked (a negative duration becomes 0), a record taken
  // from the free list or added, the record filled.
  [[nodiscard]] static bool CheckDefinition(TweenDefinition& definition);
  std::uint32_t TakeRecord();
  static void StartRecord(Record& record, TweenDefinition&& definition);
  void TakeStart(Record& record);
  void Apply(Record& record, double position);
  [[nodiscard]] static LoopPoint PointAt(const Record& record, double position);
  void ApplySlerp(Record& record, float eased, float increments);
  void ApplyPath(Record& record, float eased, float increments, bool backwards);
  static void OrientAlongPath(Record& record, float eased, const Vec3& onPath, bool backwards);
  void ApplyPunch(Record& record, float eased);
  void ApplyFinal(Record& record);
  void Finish(Record& record, std::uint32_t index);
  [[nodiscard]] Vec4 Read(const Record& record) const;
  void Write(Record& record, const Vec4& value);
  [[nodiscard]] double TotalDuration(const Record& record) const;

  Runtime* _runtime;
  LifeBlock* _life;
  PhaseHandlerId _phase;
  std::deque<Record> _records;  // a deque keeps records in place while callbacks add more
  std::vector<std::uint32_t> _free;
  std::vector<ActiveEntry> _active;  // creation order
  bool _updating = false;
};

}  // namespace Engine
