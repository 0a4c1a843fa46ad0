#pragma once
// Operations performed by dragging a finger along a straight path on the patient (incisions,
// catheters, threads).
//
// The path runs from _startPoint (progress 0) to _endPoint (progress 1); both are read afresh on
// every use, so moving them moves the path. Progress is the drag distance, in screen pixels, that
// the player has accumulated in the accepted directions (_inputTypes), over the path's on-screen
// length measured once at start. Both are measured the same way, as the larger of the x and y
// extents (a drag step's magnitude, see UIInput), so one stroke from end to end completes a path
// at any slant. The stroke needs only _strokeShare of that length (all of it by default; the campaign authors 0.85), so
// one that stops a little short of the end still completes. Only the magnitude of an accepted drag counts, so the
// finger need not follow the path on screen, and drags never take progress back. While the finger is down the
// instrument glides to the path point of the current progress, back to the spawn point once it is
// lifted; the clip AnimationName of Anim is scrubbed to the progress every logic frame; the first
// drag that brings the progress to 1 completes the operation inside that drag.
//
// Rating: every accepted drag samples how far the finger stands from the path's on-screen segment,
// as a fraction of the screen height; KindRating is 1 while the drag-weighted mean stray stays
// within _strayTolerance and falls linearly to 0 at _strayWorst. A stroke that strays half way to
// the worst raises onSlip once.
//
// A path whose ends project to the same screen point has no length to divide by: it is reported
// once at start, and any accepted drag then completes it (progress 0 before, 1 after).

#include "engine/anim/Animation.h"
#include "game/operations/Operation.h"

#include <string>
#include <vector>

class SwipeOperation : public Operation {
 public:
  // Plays the swipe clip; kinds that neither play nor scrub a clip may leave it empty.
  Engine::Ref<Engine::Animation> Anim;
  // The clip of Anim that is played and scrubbed.
  std::string AnimationName;

  static constexpr float MIN_STROKE_PITCH = 0.8f;
  static constexpr float MAX_STROKE_PITCH = 1.6f;
  // The pitch of the instrument's voice for a stroke going `pathsPerSecond` path lengths a second:
  // MIN_STROKE_PITCH for a finger at rest, a quarter higher for every path a second, at most
  // MAX_STROKE_PITCH.
  [[nodiscard]] static float StrokePitch(float pathsPerSecond);

  // Accepted drag distance over the path's on-screen length; unclamped, 1 or more when done.
  [[nodiscard]] float Progress() const override;
  // One stroke along a line.
  [[nodiscard]] float KindParSeconds() const override { return 6; }
  void StartOperation() override;

  // The drag directions that advance the cut (what a player, or the scripted one, should use).
  [[nodiscard]] const std::vector<InputType>& InputTypes() const { return _inputTypes; }
  // On-screen length of the path in pixels, as measured at start.
  [[nodiscard]] float TargetUIDistance() const { return _targetUIDistance; }
  [[nodiscard]] Engine::Vec3 StartPosition() const;
  [[nodiscard]] Engine::Vec3 EndPosition() const;
  // The world point of the path at fraction t (not clamped).
  [[nodiscard]] Engine::Vec3 PathPoint(float t) const;
  // Drag-weighted mean distance of the finger from the path, in screen heights (0 before a drag).
  [[nodiscard]] float MeanStray() const { return _strayWeight > 0 ? _strayMoment / _strayWeight : 0.0f; }
  [[nodiscard]] float KindRating() const override;
  // The rating of a mean stray of `stray` screen heights between the tolerance and the worst.
  [[nodiscard]] static float StrayRating(float stray, float tolerance, float worst);

  static void Describe(Engine::TypeBuilder<SwipeOperation>& t);

 protected:
  void CompleteOperation() override;
  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnDrag(InputType type, float delta) override;
  void DoLogic() override;

  // Scrubs the clip to `progress` (normalized time, unclamped).
  virtual void SetAnimationTime(float progress);
  virtual void PlayAnimOnStartOperation();

  // Measures the path between the two points' screen projections (depth ignored).
  void InitUIDistance();
  // The target becomes the path point of the progress clamped to [0, 1].
  void SetTargetPositionByProgress();
  // Progress clamped to [0, 1].
  [[nodiscard]] float ClampedProgress() const;

  Engine::Ref<Engine::Transform> _startPoint;
  Engine::Ref<Engine::Transform> _endPoint;
  std::vector<InputType> _inputTypes;
  float _targetUIDistance = 0;
  float _currUIDistance = 0;
  float _strayTolerance = 0.02f;
  float _strayWorst = 0.1f;

  // Share of the path's length a stroke must cover: a finger lifted a little short of the end,
  // as people's strokes are, still completes the path; the instrument reaches the end with it.
  float _strokeShare = 1;

 private:
  // Adds the finger's distance from the path, weighted by the drag's length.
  void SampleStray(float delta);

  Engine::Vec2 _screenStart{0};
  Engine::Vec2 _screenEnd{0};
  float _screenHeight = 0;
  float _strayMoment = 0;
  float _strayWeight = 0;
  bool _slippedThisStroke = false;
};
