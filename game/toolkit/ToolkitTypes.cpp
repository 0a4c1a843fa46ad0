// Authored types of the toolkit's pool and parameter formulas.
#include "engine/authoring/TypeRegistry.h"
#include "engine/di/Installer.h"
#include "game/toolkit/ParameterData.h"
#include "game/toolkit/pool/ObjectPoolInstaller.h"
#include "game/toolkit/pool/ObjectReturnerAtPool.h"
#include "game/toolkit/pool/PoolableObjectData.h"
#include "game/toolkit/pool/PoolableObjectInfo.h"

namespace DarirUreDuvideder::ObjectPool {
// As a static member, Describe can name private fields such as _prefab that outside code could
// not.
void PoolableObjectData::Describe(Engine::TypeBuilder<PoolableObjectData>& t) {
  t.Field("_prefab", &PoolableObjectData::_prefab);
}
void PoolableObjectInfo::Describe(Engine::TypeBuilder<PoolableObjectInfo>& t) {
  t.Field("Data", &PoolableObjectInfo::Data);
}
// Besides its field, this type names Construct as its injection method, so its dependencies arrive
// through the container rather than as authored data.
void ObjectReturnerAtPool::Describe(Engine::TypeBuilder<ObjectReturnerAtPool>& t) {
  t.Field("_lifeTime", &ObjectReturnerAtPool::_lifeTime).Inject(&ObjectReturnerAtPool::Construct);
}
// Declares no fields; the installer is still registered below, with its base type.
void ObjectPoolInstaller::Describe(Engine::TypeBuilder<ObjectPoolInstaller>&) {}
}  // namespace DarirUreDuvideder::ObjectPool

namespace DarirUreDuvideder::Utilities {
// Covers both modes at once: _valueFormula is read only while _useFormula is true and _values only
// while it is false, but _baseValue serves both, as formula input and as fallback.
void ParameterData::Describe(Engine::TypeBuilder<ParameterData>& t) {
  t.Field("_minValue", &ParameterData::_minValue)
      .Field("_maxValue", &ParameterData::_maxValue)
      .Field("_useFormula", &ParameterData::_useFormula)
      .Field("_baseValue", &ParameterData::_baseValue)
      .Field("_valueFormula", &ParameterData::_valueFormula)
      .Field("_values", &ParameterData::_values);
}
}  // namespace DarirUreDuvideder::Utilities

// Each type is registered under a string name. The installer also names Engine::Di::AssetInstaller
// as its base, which the other four do not.
void RegisterToolkitTypes(Engine::TypeRegistry& registry) {
  using namespace DarirUreDuvideder;
  registry.Register<ObjectPool::PoolableObjectData>("PoolableObjectData");
  registry.Register<ObjectPool::PoolableObjectInfo>("PoolableObjectInfo");
  registry.Register<ObjectPool::ObjectReturnerAtPool>("ObjectReturnerAtPool");
  registry.Register<ObjectPool::ObjectPoolInstaller>("ObjectPoolInstaller").Base<Engine::Di::AssetInstaller>();
  registry.Register<Utilities::ParameterData>("ParameterData");
}
