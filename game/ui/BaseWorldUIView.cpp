/*
 * Judges a label's state from its target alone.
 */
#include "game/ui/BaseWorldUIView.h"

#include "game/ui/BaseWorldUITarget.h"

namespace DarirUreDuvideder::WorldUI {

void BaseWorldUIView::Init(BaseWorldUITarget& target) {
  // Stored first, because an overriding Init() may read Target() to fill itself in.
  _target = &target;
  Init();
}

bool BaseWorldUIView::IsEnabled() const {
  const BaseWorldUITarget* target = _target.Get();
  return target != nullptr && target->Owner().ActiveInHierarchy();
}

bool BaseWorldUIView::IsDeleted() const {
  return _target.Get() == nullptr;
}

}  // namespace DarirUreDuvideder::WorldUI
