#include "game/inventory/ItemSlot.h"

#include "engine/authoring/TypeRegistry.h"

#include <algorithm>

void ItemSlot::Init(std::vector<std::shared_ptr<ItemData>> targets) {
  if (Engine::SceneObject* marker = _lastObjectView.Get()) marker->SetActive(false);
  _targets = std::move(targets);
  _hasTargets = true;
}

bool ItemSlot::IsTargetData() const {
  if (!_hasTargets || !_data) return false;
  return std::any_of(_targets.begin(), _targets.end(), [this](const auto& t) { return t.get() == _data.get(); });
}

void ItemSlot::UpdateView(std::shared_ptr<ItemData> data) {
  _data = std::move(data);
  if (Engine::Ui::Image* icon = _icon.Get()) {
    icon->Owner().SetActive(_data != nullptr);
    if (_data) icon->SetSprite(_data->Icon());
  }
  if (Engine::SceneObject* marker = _lastObjectView.Get()) marker->SetActive(IsTargetData());
}

void ItemSlot::SetActive(bool active) {
  if (Engine::SceneObject* content = _activeObject.Get()) content->SetActive(active);
}

void ItemSlot::PlayVFX() {
  if (auto* poof = _poofVFX.Get()) poof->Execute(true);
}

void ItemSlot::OnPointerDown(const Engine::Ui::PointerEventData& data) {
  (void)data;
  // A finished instrument stays where it is.
  if (_data && !IsTargetData()) onPointerDown.Raise(*this);
}

void ItemSlot::OnPointerUp(const Engine::Ui::PointerEventData& data) {
  onPointerUp.Raise(*this, data.Position);
}

void ItemSlot::Describe(Engine::TypeBuilder<ItemSlot>& t) {
  t.Field("_icon", &ItemSlot::_icon)
      .Field("_activeObject", &ItemSlot::_activeObject)
      .Field("_lastObjectView", &ItemSlot::_lastObjectView)
      .Field("_poofVFX", &ItemSlot::_poofVFX);
}

void ItemSlot::Shake() {
  Engine::SceneObject* content = _activeObject.Get();
  if (content == nullptr) return;
  _shakeTween.Complete();
  content->GetTransform().SetLocalRotation(Engine::Quat(1, 0, 0, 0));
  _shakeTween = Engine::Tween::PunchRotation(content->GetTransform(), {0, 0, 16}, 0.35f, 8);
}

void ItemSlot::Pulse() {
  Engine::SceneObject* content = _activeObject.Get();
  if (content == nullptr) return;
  _shakeTween.Complete();
  content->GetTransform().SetLocalScale({1, 1, 1});
  _shakeTween = Engine::Tween::PunchScale(content->GetTransform(), {0.2f, 0.2f, 0}, 0.5f, 4);
}
