#include "game/operations/stroke/GuideLine.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace GuideLine {

void Update(Engine::LineRenderer& line, const Engine::Vec3& start, const Engine::Vec3& end, float progress, float speed,
            float offsetY, float& textureOffset) {
  // The first logic pass runs inside the base start, before the kinds size the line.
  if (line.PositionCount() != 2) line.SetPositionCount(2);
  const Engine::Vec3 raise(0, offsetY, 0);
  const float p = std::clamp(progress, 0.0f, 1.0f);
  line.SetPosition(0, end + raise);
  line.SetPosition(1, start + (end - start) * p + raise);
  textureOffset += speed * Engine::Time::DeltaTime();
  line.GetMaterial().SetTextureOffset({textureOffset, 0});
}

}  // namespace GuideLine
