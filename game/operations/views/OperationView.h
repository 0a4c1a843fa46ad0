#pragma once
// One icon of the stage's operation row: the instrument, a connector to the next icon, and the
// mark shown once its operation is done.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/operations/ItemData.h"

class OperationView : public Engine::Component {
 public:
  [[nodiscard]] const InstrumentData* Data() const { return _data; }
  void Init(const InstrumentData* data, bool isLast);
  void Complete();
  [[nodiscard]] bool IsCompleted() const;

  static void Describe(Engine::TypeBuilder<OperationView>& t);

 private:
  Engine::Ref<Engine::Ui::Image> _icon;
  Engine::Ref<Engine::SceneObject> _line;
  Engine::Ref<Engine::SceneObject> _completedObject;
  // An item data asset, shared and kept alive by the level's chains.
  const InstrumentData* _data = nullptr;
};
