#pragma once
// Registration of the DI module's authored types: SceneContext ("Di.SceneContext"), and the
// installer bases ("Di.ComponentInstaller", "Di.AssetInstaller") that game installers name with
// .Base<...>().

namespace Engine {
class TypeRegistry;
}

namespace Engine::Di {
void RegisterDiTypes(TypeRegistry& registry);
}
