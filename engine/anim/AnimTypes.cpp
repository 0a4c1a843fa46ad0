/*
 * Adds the animation types to a type registry; a clip is read as one whole JSON document, and a
 * reading error becomes a load failure carrying its text.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/authoring/TypeRegistry.h"

#include <stdexcept>

namespace Engine {

void RegisterAnimTypes(TypeRegistry& registry) {
  // Animation stands for the whole set: once it is found, nothing is registered twice.
  if (registry.Find<Animation>() != nullptr) return;
  registry.Register<AnimationClip>("AnimationClip")
      .ReadsJson([](const nlohmann::json& document, LoadContext& context) -> std::shared_ptr<Asset> {
        try {
          return AnimationClip::ReadOrThrow(document);
        } catch (const std::invalid_argument& e) {
          context.Fail(e.what());
        }
      });
  registry.Register<AnimatorRule>("AnimatorRule");
  registry.Register<Animation>("Animation");
  registry.Register<Animator>("Animator");
}

}  // namespace Engine
