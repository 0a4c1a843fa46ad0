#pragma once
// Registers every game type that appears in authored data (scenes, templates, data assets).

namespace Engine {
class TypeRegistry;
}

void RegisterGameTypes(Engine::TypeRegistry& registry);
