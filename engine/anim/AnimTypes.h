#pragma once
// Registers the animation module's authored types: AnimationClip (a clip file read whole, see
// AnimationClip.h), the Animation player, the Animator and its rules, and the WrapMode names.

namespace Engine {
class TypeRegistry;
void RegisterAnimTypes(TypeRegistry& registry);
}  // namespace Engine
