/*
 * Runs tweens out of a pool of reusable records. Create checks a definition, fills a record and
 * lists it as active; the Tweens phase of the runtime then calls Update, which advances the listed
 * records, turns elapsed time into a loop and an eased fraction, and writes the value to the
 * target. A handle names its record by index and generation, and freeing a record raises the
 * generation, which cuts off old handles and list entries at once. The start value must be taken
 * before a value is applied, and the final value must be written before the record is freed.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr float TWEEN_PI = 3.14159265358979f;
// Rounding slack when deciding that the last loop has been played out (frame times of 1/60 s
// rarely sum to a duration exactly).
constexpr double END_SLACK = 1e-6;

bool IsFinite4(const Vec4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// Packed quaternions keep w last, but the constructor wants it first.
Quat ToQuat(const Vec4& v) {
  return Quat(v.w, v.x, v.y, v.z);
}
Vec4 FromQuat(const Quat& q) {
  return Vec4(q.x, q.y, q.z, q.w);
}

// Maps an angle into [-180, 180): 270 becomes 450 mod 360 - 180 = -90. fmod keeps the sign of its
// input, hence the correction for negative remainders; exactly 180 comes out as -180.
float WrapSigned180(float degrees) {
  float d = std::fmod(degrees + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

}  // namespace

TweenManager::TweenManager(Runtime& runtime) : _runtime(&runtime), _life(new LifeBlock()) {
  // The handler captures this, so the destructor has to remove it before the manager goes away.
  _phase = runtime.AddPhaseHandler(FramePhase::Tweens, [this] {
    const Clock& clock = _runtime->GetClock();
    Update(clock.DeltaTime, clock.UnscaledDeltaTime);
  });
}

// Frees the records without calling completion callbacks, then marks the manager dead for the
// handles that still refer to it and gives up its own reference to the life block.
TweenManager::~TweenManager() {
  _runtime->RemovePhaseHandler(_phase);
  for (std::uint32_t i = 0; i < _records.size(); ++i)
    if (_records[i].InUse) Free(_records[i], i);
  _life->Alive = false;
  _life->Release();
}

TweenHandle TweenManager::Create(TweenDefinition definition) {
  // A refused definition yields an empty handle, so settings chained onto it have no effect.
  if (!CheckDefinition(definition)) return {};
  const std::uint32_t index = TakeRecord();
  Record& r = _records[index];
  const std::uint32_t generation = r.Generation;
  StartRecord(r, std::move(definition));
  _active.push_back({index, generation});
  return TweenHandle(*this, index, generation);
}

bool TweenManager::CheckDefinition(TweenDefinition& definition) {
  // A custom getter takes precedence and then needs a custom setter; without one, both plain
  // function pointers are required.
  const bool hasAccessors =
      definition.CustomGet ? static_cast<bool>(definition.CustomSet) : (definition.Get && definition.Set);
  if (definition.Life == nullptr || !definition.Life->Alive) {
    Log::Error("Tween: the target is missing or destroyed; no tween started");
    return false;
  }
  if (!hasAccessors) {
    Log::Error("Tween: no way to read and write the property; no tween started");
    return false;
  }
  if (!std::isfinite(definition.Duration) || !IsFinite4(definition.End)) {
    Log::Error("Tween: non-finite duration or goal; no tween started");
    return false;
  }
  for (const Vec3& p : definition.Waypoints) {
    if (!Math::IsFinite(p)) {
      Log::Error("Tween: non-finite path point; no tween started");
      return false;
    }
  }
  // Unlike the faults above, a negative duration is corrected in the caller's definition, and the
  // tween still starts.
  if (definition.Duration < 0) {
    Log::Error("Tween: negative duration {} counts as 0", definition.Duration);
    definition.Duration = 0;
  }
  return true;
}

// Reuses the record freed last before growing the pool. Its generation was already raised by Free,
// so handles to the previous tween do not match the new one.
std::uint32_t TweenManager::TakeRecord() {
  if (!_free.empty()) {
    const std::uint32_t index = _free.back();
    _free.pop_back();
    return index;
  }
  _records.emplace_back();
  return static_cast<std::uint32_t>(_records.size() - 1);
}

// Fills a free record from the definition, with the defaults a new tween starts with; the
// record keeps its generation (the handle's check).
void TweenManager::StartRecord(Record& r, TweenDefinition&& definition) {
  r.InUse = true;
  r.Playing = true;
  r.StartTaken = false;
  r.IgnoreTimeScale = false;
  r.OrientToPath = false;
  r.Interp = definition.Interp;
  r.Easing = DEFAULT_EASE;
  r.Loop = LoopType::Restart;
  r.Rotate = definition.Rotate;
  r.Mode = definition.Mode;
  r.PathKind = definition.Path;
  r.Loops = 1;
  r.Resolution = definition.Resolution;
  // At least one swing, since a count of 0 would make the sine in ApplyPunch 0 throughout and the
  // punch would not move.
  r.Vibrato = std::max(1, definition.Vibrato);
  r.Elasticity = std::isfinite(definition.Elasticity) ? std::clamp(definition.Elasticity, 0.0f, 1.0f) : 1.0f;
  r.Duration = definition.Duration;
  r.Delay = 0;
  r.DelayElapsed = 0;
  r.Position = 0;
  r.Life = definition.Life;
  // This reference keeps the life block readable after the target is destroyed, which the Alive
  // checks depend on. Free releases it.
  r.Life->Retain();
  r.Target = definition.Target;
  r.Get = definition.Get;
  r.Set = definition.Set;
  r.CustomGet = std::move(definition.CustomGet);
  r.CustomSet = std::move(definition.CustomSet);
  r.Start = Vec4(0);
  r.End = definition.End;
  r.Change = Vec4(0);
  r.Waypoints.assign(definition.Waypoints.begin(), definition.Waypoints.end());
}

void TweenManager::Update(double scaledDeltaTime, double unscaledDeltaTime) {
  // A nested call would advance tweens twice and erase entries from the list the outer loop is
  // walking by index.
  if (_updating) {
    Log::Error("TweenManager.Update: called from inside a tween update; ignored");
    return;
  }
  _updating = true;
  const std::size_t count = _active.size();  // tweens made by callbacks first run next frame
  for (std::size_t i = 0; i < count; ++i) {
    const ActiveEntry entry = _active[i];
    Record& r = _records[entry.Index];
    // Skips entries whose tween has ended, even if the slot is in use again: after slot 3 is freed
    // at generation 5 and reused at 6, entry {3, 5} is passed over and {3, 6} runs.
    if (!r.InUse || r.Generation != entry.Generation) continue;
    if (!r.Life->Alive) {
      Free(r, entry.Index);
      continue;
    }
    Advance(r, entry.Index, r.IgnoreTimeScale ? unscaledDeltaTime : scaledDeltaTime);
  }
  _updating = false;
  // Ended entries are swept after the loop, so that indices stay valid while callbacks kill or
  // create tweens.
  std::erase_if(_active, [this](const ActiveEntry& e) {
    const Record& r = _records[e.Index];
    return !r.InUse || r.Generation != e.Generation;
  });
}

// Paused tweens count too. A tween whose target has died is left out even before its record is
// freed.
std::size_t TweenManager::ActiveCount() const {
  std::size_t n = 0;
  for (const Record& r : _records) n += r.InUse && r.Life->Alive ? 1 : 0;
  return n;
}

// Leaves values where they are and calls no callbacks. The entries in _active go stale and are
// dropped by the next sweep, so this also works from inside a callback during Update.
void TweenManager::KillAll() {
  for (std::uint32_t i = 0; i < _records.size(); ++i)
    if (_records[i].InUse) Free(_records[i], i);
}

// Finds the record behind a handle, or null if the tween has ended. A record whose target has died
// is freed on the way, so this can change the pool; Peek is the const form that leaves it alone.
TweenManager::Record* TweenManager::Resolve(std::uint32_t index, std::uint32_t generation) {
  if (index >= _records.size()) return nullptr;
  Record& r = _records[index];
  if (!r.InUse || r.Generation != generation) return nullptr;
  if (!r.Life->Alive) {
    Free(r, index);
    return nullptr;
  }
  return &r;
}

const TweenManager::Record* TweenManager::Peek(std::uint32_t index, std::uint32_t generation) const {
  if (index >= _records.size()) return nullptr;
  const Record& r = _records[index];
  if (!r.InUse || r.Generation != generation || !r.Life->Alive) return nullptr;
  return &r;
}

// Needs a record that is in use: freeing one twice would list its index twice and give the same
// record to two tweens. Clearing the functions also destroys whatever they captured.
void TweenManager::Free(Record& r, std::uint32_t index) {
  ++r.Generation;
  r.InUse = false;
  r.Playing = false;
  if (r.Life != nullptr) r.Life->Release();
  r.Life = nullptr;
  r.Target = nullptr;
  r.CustomGet = nullptr;
  r.CustomSet = nullptr;
  r.OnComplete = nullptr;
  r.Waypoints.clear();
  _free.push_back(index);
}

// Negative for endless tweens, whose Loops is -1, so callers rule those out first.
double TweenManager::TotalDuration(const Record& r) const {
  return static_cast<double>(r.Duration) * r.Loops;
}

Vec4 TweenManager::Read(const Record& r) const {
  return r.CustomGet ? r.CustomGet() : r.Get(r.Target);
}

void TweenManager::Write(Record& r, const Vec4& value) {
  if (r.CustomSet) {
    r.CustomSet(value);
  } else {
    r.Set(r.Target, value);
  }
}

// Reads the start value and prepares what Apply needs for the kind of interpolation. Runs once per
// tween, when it first advances or is moved by hand; StartTaken survives a rewind, so a replay
// uses the same start.
void TweenManager::TakeStart(Record& r) {
  r.StartTaken = true;
  r.Start = Read(r);
  switch (r.Interp) {
    case Detail::TweenInterp::Lerp:
      r.Change = r.End - r.Start;
      break;
    case Detail::TweenInterp::Euler:
      r.Change = r.End - r.Start;
      if (r.Rotate == RotateMode::Fast) {
        // From 350 to 10 degrees the difference of -340 becomes 20, and the angle runs up to 370
        // instead of turning back nearly a full circle.
        r.Change = Vec4(WrapSigned180(r.Change.x), WrapSigned180(r.Change.y), WrapSigned180(r.Change.z), 0);
      }
      break;
    case Detail::TweenInterp::Slerp:
      r.Change = Vec4(0);
      break;
    case Detail::TweenInterp::Path:
      // The path can be built no earlier, as it begins at the value just read. End then comes from
      // the built path, and Change becomes the shift between incremental loops.
      r.PathData.Build(Vec3(r.Start), r.Waypoints, r.PathKind, r.Resolution);
      r.End = Vec4(r.PathData.End(), 0);
      r.Change = r.End - r.Start;
      break;
    case Detail::TweenInterp::Punch:
      r.Change = Vec4(0);
      break;
  }
}

// Splits a position into a loop number and a fraction of that loop. With a duration of 2 and 3
// loops, position 5 gives loop 2 at 0.5.
TweenManager::LoopPoint TweenManager::PointAt(const Record& r, double position) {
  LoopPoint at;
  if (r.Duration > 0) {
    at.Loop = static_cast<std::int64_t>(std::floor(position / r.Duration));
    at.T = static_cast<float>((position - static_cast<double>(at.Loop) * r.Duration) / r.Duration);
    // The very end belongs to the last loop: position 6 in that example would be loop 3 at 0 and
    // becomes loop 2 at 1.
    if (r.Loops > 0 && at.Loop >= r.Loops) {
      at.Loop = r.Loops - 1;
      at.T = 1;
    }
  } else if (r.Loops > 0) {
    at.Loop = r.Loops - 1;
  }
  return at;
}

void TweenManager::Apply(Record& r, double position) {
  const LoopPoint at = PointAt(r, position);
  const bool backwards = r.Loop == LoopType::Yoyo && at.Loop % 2 == 1;
  // Time is mirrored before easing, so an odd yoyo loop retraces the curve of the forward loop
  // exactly. A yoyo of 2 loops thus ends on its start value.
  const float e = Easing::Evaluate(r.Easing, backwards ? 1 - at.T : at.T);
  const auto increments = static_cast<float>(r.Loop == LoopType::Incremental ? at.Loop : 0);

  switch (r.Interp) {
    case Detail::TweenInterp::Lerp:
    case Detail::TweenInterp::Euler:
      // Incremental loops add whole changes: with start 1, change 3, loop 2 and e = 0.5, the value
      // is 1 + 3 * 2.5 = 8.5.
      Write(r, r.Start + r.Change * (increments + e));
      break;
    case Detail::TweenInterp::Slerp:
      ApplySlerp(r, e, increments);
      break;
    case Detail::TweenInterp::Path:
      ApplyPath(r, e, increments, backwards);
      break;
    case Detail::TweenInterp::Punch:
      ApplyPunch(r, e);
      break;
  }
}

void TweenManager::ApplySlerp(Record& r, float e, float increments) {
  const Quat from = ToQuat(r.Start);
  const Quat to = ToQuat(r.End);
  Quat base = from;
  // The rotation that leads from start to goal. Applied to a later base, it repeats the same turn
  // for incremental loops.
  Quat step = Math::NormalizeOrIdentity(to * glm::inverse(from));
  if (increments > 0) {
    // A quaternion and its negation are the same rotation, but a negative w would report an angle
    // above 180 degrees and repeat the turn the long way.
    if (step.w < 0) step = -step;
    const float angle = glm::angle(step);
    // An almost zero angle has no dependable axis, so the base then stays at the start.
    if (angle > 1e-6f) base = glm::normalize(glm::angleAxis(angle * increments, glm::axis(step)) * from);
  }
  Write(r, FromQuat(glm::normalize(glm::slerp(base, step * base, e))));
}

void TweenManager::ApplyPath(Record& r, float e, float increments, bool backwards) {
  const Vec3 offset = Vec3(r.Change) * increments;
  const Vec3 p = r.PathData.Evaluate(e) + offset;
  Write(r, Vec4(p, 0));
  // The offset is taken off again because the look-ahead samples come from the path without its
  // loop shift.
  if (r.OrientToPath && r.Mode != PathMode::Ignore) OrientAlongPath(r, e, p - offset, backwards);
}

// Turns the target transform to look along the path at `e`, where the path is at `onPath`.
void TweenManager::OrientAlongPath(Record& r, float e, const Vec3& onPath, bool backwards) {
  constexpr float LOOK = 0.01f;
  // Looks 0.01 of the path ahead, or back when that would pass the end: at e = 0.995 the direction
  // comes from the sample at 0.985.
  Vec3 dir = e + LOOK <= 1 ? r.PathData.Evaluate(e + LOOK) - onPath : onPath - r.PathData.Evaluate(e - LOOK);
  if (backwards) dir = -dir;
  auto* transform = static_cast<Transform*>(r.Target);
  if (r.Mode == PathMode::TopDown2D) dir.y = 0;
  if (r.Mode == PathMode::SideScroller2D) {
    dir.z = 0;
    // A direction with no length leaves the rotation as it was.
    if (glm::length(dir) > 1e-6f) transform->SetRotation(glm::angleAxis(std::atan2(dir.y, dir.x), Math::FORWARD));
  } else if (glm::length(dir) > 1e-6f) {
    transform->SetRotation(Math::LookRotation(dir));
  }
}

// Swings towards the punch and back `Vibrato` times, the swings past the rest value scaled by the
// elasticity, all dying out linearly so the value ends on its start.
void TweenManager::ApplyPunch(Record& r, float e) {
  // Vibrato counts half waves of the sine. With 2 of them and elasticity 0.5, e = 0.25 gives 1 *
  // 0.75 of the punch, and e = 0.75 gives -1 * 0.5 * 0.25 = -0.125 of it.
  float swing = std::sin(e * TWEEN_PI * static_cast<float>(r.Vibrato));
  if (swing < 0) swing *= r.Elasticity;
  const float envelope = 1 - e;
  Write(r, r.Start + r.End * (swing * envelope));
}

void TweenManager::ApplyFinal(Record& r) {
  Apply(r, TotalDuration(r));
}

void TweenManager::Finish(Record& r, std::uint32_t index) {
  // The callback is moved out before Free clears it and runs after the record is released. It may
  // therefore start a tween that takes this same slot, so r must not be used afterwards.
  std::function<void()> callback = std::move(r.OnComplete);
  Free(r, index);
  if (callback) callback();
}

void TweenManager::Advance(Record& r, std::uint32_t index, double delta) {
  if (!r.Playing) return;
  if (r.DelayElapsed < r.Delay) {
    r.DelayElapsed += delta;
    if (r.DelayElapsed < r.Delay) return;
    // Time beyond the delay goes into the tween: with a delay of 0.5, 0.4 waited and a step of
    // 0.2, the first step is 0.1.
    delta = r.DelayElapsed - r.Delay;
    r.DelayElapsed = r.Delay;
  }
  // Comes after the delay, so changes made to the property while waiting still count towards the
  // start value.
  if (!r.StartTaken) TakeStart(r);
  r.Position += delta;
  if (r.Loops > 0) {
    const double total = TotalDuration(r);
    // A zero duration finishes on its first step. Otherwise Position is set to the exact total, so
    // the slack does not show in the final value.
    if (r.Duration <= 0 || r.Position + END_SLACK >= total) {
      r.Position = total;
      ApplyFinal(r);
      Finish(r, index);
      return;
    }
  }
  Apply(r, r.Position);
}

// --- handle --------------------------------------------------------------------------------------

TweenHandle::TweenHandle(TweenManager& manager, std::uint32_t index, std::uint32_t generation)
    : _manager(&manager), _index(index), _generation(generation) {}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (TweenManager* m = _manager.Get()) {
    // Ease has an unsigned underlying type, so the upper bound is the one check needed.
    if (static_cast<int>(ease) >= EASE_COUNT) {
      Log::Error("Tween.SetEase: unknown easing {}; kept the previous one", static_cast<int>(ease));
    } else if (auto* r = m->Resolve(_index, _generation)) {
      r->Easing = ease;
    }
  }
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (TweenManager* m = _manager.Get()) {
    if (auto* r = m->Resolve(_index, _generation)) {
      if (count < -1) {
        Log::Error("Tween.SetLoops: {} loops is not a count (use -1 for endless); kept {}", count, r->Loops);
      } else {
        r->Loops = count == 0 ? 1 : count;
        r->Loop = type;
      }
    }
  }
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (TweenManager* m = _manager.Get()) {
    if (auto* r = m->Resolve(_index, _generation)) {
      if (!std::isfinite(seconds) || seconds < 0) {
        Log::Error("Tween.SetDelay: {} is not a delay; kept {}", seconds, r->Delay);
      } else {
        // Compared with the time already waited, so setting a delay on a running tween makes it
        // stop at its position and wait out the difference.
        r->Delay = seconds;
      }
    }
  }
  return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
  if (TweenManager* m = _manager.Get())
    if (auto* r = m->Resolve(_index, _generation)) r->IgnoreTimeScale = ignore;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (TweenManager* m = _manager.Get())
    if (auto* r = m->Resolve(_index, _generation)) r->OnComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::SetOrientToPath(bool orient) {
  if (TweenManager* m = _manager.Get())
    if (auto* r = m->Resolve(_index, _generation)) r->OrientToPath = orient;
  return *this;
}

void TweenHandle::Play() const {
  if (TweenManager* m = _manager.Get())
    if (auto* r = m->Resolve(_index, _generation)) r->Playing = true;
}

void TweenHandle::Pause() const {
  if (TweenManager* m = _manager.Get())
    if (auto* r = m->Resolve(_index, _generation)) r->Playing = false;
}

void TweenHandle::Rewind() const {
  if (TweenManager* m = _manager.Get()) {
    if (auto* r = m->Resolve(_index, _generation)) {
      // Before the start is taken, Start holds zeros, and applying it would overwrite the property
      // with them.
      if (r->StartTaken) m->Apply(*r, 0);
      r->Position = 0;
      r->DelayElapsed = 0;
      r->Playing = false;
    }
  }
}

// The completion callback is discarded along with the record.
void TweenHandle::Kill() const {
  if (TweenManager* m = _manager.Get())
    if (auto* r = m->Resolve(_index, _generation)) m->Free(*r, _index);
}

void TweenHandle::Goto(float seconds, bool andPlay) const {
  TweenManager* m = _manager.Get();
  if (m == nullptr) return;
  auto* r = m->Resolve(_index, _generation);
  if (r == nullptr) return;
  if (!std::isfinite(seconds)) {
    Log::Error("Tween.Goto: {} is not a time; ignored", seconds);
    return;
  }
  double position = std::max(0.0, static_cast<double>(seconds));
  // Endless tweens have no upper bound, so their position is limited at 0 alone.
  if (r->Loops > 0) position = std::min(position, m->TotalDuration(*r));
  r->DelayElapsed = r->Delay;
  // Apply needs the start value, which is missing if the tween has not run yet.
  if (!r->StartTaken) m->TakeStart(*r);
  r->Position = position;
  m->Apply(*r, position);
  if (andPlay) r->Playing = true;
}

void TweenHandle::Complete() const {
  TweenManager* m = _manager.Get();
  if (m == nullptr) return;
  auto* r = m->Resolve(_index, _generation);
  // Works on paused and delayed tweens as well, since neither state is looked at here.
  if (r == nullptr || r->Loops < 0) return;
  if (!r->StartTaken) m->TakeStart(*r);
  r->Position = m->TotalDuration(*r);
  m->ApplyFinal(*r);
  m->Finish(*r, _index);
}

// Queries go through Peek, so asking about a tween whose target has died does not free its record.
bool TweenHandle::IsPlaying() const {
  const TweenManager* m = _manager.Get();
  const auto* r = m != nullptr ? m->Peek(_index, _generation) : nullptr;
  return r != nullptr && r->Playing;
}

bool TweenHandle::IsActive() const {
  const TweenManager* m = _manager.Get();
  return m != nullptr && m->Peek(_index, _generation) != nullptr;
}

float TweenHandle::Elapsed() const {
  const TweenManager* m = _manager.Get();
  const auto* r = m != nullptr ? m->Peek(_index, _generation) : nullptr;
  // Counts across loops: halfway through the third loop of 2 seconds this is 5.
  return r != nullptr ? static_cast<float>(r->Position) : 0.0f;
}

float TweenHandle::Duration() const {
  const TweenManager* m = _manager.Get();
  const auto* r = m != nullptr ? m->Peek(_index, _generation) : nullptr;
  return r != nullptr ? r->Duration : 0.0f;
}

}  // namespace Engine
