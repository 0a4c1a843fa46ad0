/*
 * Switches the icon's parts on and off, skipping a part that is not set; whether the operation is
 * done is kept nowhere but in the active state of _completedObject.
 */
#include "game/operations/views/OperationView.h"

#include "engine/authoring/TypeRegistry.h"

void OperationView::Init(const InstrumentData* data, bool isLast) {
  _data = data;
  if (Engine::Ui::Image* icon = _icon.Get()) icon->SetSprite(data != nullptr ? data->Icon() : nullptr);
  if (Engine::SceneObject* line = _line.Get()) line->SetActive(!isLast);
  // Clears the mark of an earlier use, since OperationsViewManager calls Init again on existing
  // views.
  if (Engine::SceneObject* done = _completedObject.Get()) done->SetActive(false);
}

void OperationView::Complete() {
  if (Engine::SceneObject* done = _completedObject.Get()) done->SetActive(true);
}

bool OperationView::IsCompleted() const {
  const Engine::SceneObject* done = _completedObject.Get();
  return done != nullptr && done->ActiveSelf();
}

void OperationView::Describe(Engine::TypeBuilder<OperationView>& t) {
  t.Field("_icon", &OperationView::_icon)
      .Field("_line", &OperationView::_line)
      .Field("_completedObject", &OperationView::_completedObject);
}
