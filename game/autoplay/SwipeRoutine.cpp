#include "game/autoplay/SwipeRoutine.h"

#include "game/operations/stroke/SwipeOperation.h"

#include <algorithm>

namespace Autoplay {

Engine::Vec2 SwipeRoutine::DirectionOf(InputType type) {
  switch (type) {
    case InputType::Up:
      return {0, 1};
    case InputType::Right:
      return {1, 0};
    case InputType::Down:
      return {0, -1};
    case InputType::Left:
      return {-1, 0};
    case InputType::UpRight:
      return {1, 1};
    case InputType::DownRight:
      return {1, -1};
    case InputType::DownLeft:
      return {-1, -1};
    case InputType::UpLeft:
      return {-1, 1};
  }
  return {0, -1};
}

Gesture SwipeRoutine::PlanFor(SwipeOperation& operation, const PlanContext& context) {
  const std::vector<InputType>& accepted = operation.InputTypes();
  if (!context.HasSurface() || accepted.empty()) {
    Gesture g;
    g.Kind = GestureKind::Unsupported;
    return g;
  }
  const Engine::PixelRect& surface = context.Surface;
  // Along the incision line, as a player follows it, when the line runs a way that counts and
  // both of its ends are on the input surface.
  Engine::Vec2 start;
  Engine::Vec2 end;
  const bool onScreen = context.ToScreen(operation.StartPosition(), start) &&
                        context.ToScreen(operation.EndPosition(), end) && surface.Contains(start) &&
                        surface.Contains(end);
  if (onScreen && start != end &&
      std::find(accepted.begin(), accepted.end(), UIInput::GetInputType(end - start)) != accepted.end())
    return StrokeAlong(start, end, STROKE_FRAMES);
  // Else straight across the middle 80 % of the surface in the first direction that counts.
  const Engine::Vec2 d = DirectionOf(accepted.front());
  const Engine::Vec2 centre(surface.X + surface.W * 0.5f, surface.Y + surface.H * 0.5f);
  const Engine::Vec2 reach(surface.W * 0.4f, surface.H * 0.4f);
  return StrokeAlong(centre - d * reach, centre + d * reach, STROKE_FRAMES);
}

}  // namespace Autoplay
