#pragma once
// Registers the tween components under their class names ("MoveTween", "PunchPosition", ...),
// each with the authored fields of AbstractTween and its own.

namespace Engine {
class TypeRegistry;
}

void RegisterTweenTypes(Engine::TypeRegistry& registry);
