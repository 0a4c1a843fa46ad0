/*
 * Keeps what a slot shows in step with the item it holds. Init supplies the level's targets and
 * UpdateView the item; whether the two match decides both the finished marker and whether a press
 * is reported. ShowTier is called separately and draws the pips from a pool that grows when a
 * longer chain needs it. Shake and Pulse share one tween handle, so starting either ends the
 * other.
 */
#include "game/inventory/ItemSlot.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <string>

void ItemSlot::Init(std::vector<std::shared_ptr<ItemData>> targets) {
  // The marker stays hidden until the next UpdateView, since the held item is not checked against
  // the new targets here.
  if (Engine::SceneObject* marker = _lastObjectView.Get()) marker->SetActive(false);
  _targets = std::move(targets);
  _hasTargets = true;
}

// Matches by pointer, not by content, so a copy of a target does not count. Before Init the answer
// is false for every item.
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

namespace {
// Pip size and spacing in the slot's units (a slot is 150 wide): a row of up to five fits under
// the picture, straddling the slot's bottom edge.
constexpr float TIER_PIP_SIZE = 26.0f;
// Five pips span 4 * 29 + 26 = 142 units, inside the slot's 150.
constexpr float TIER_PIP_STEP = 29.0f;
constexpr float TIER_PIP_RISE = 6.0f;
constexpr Engine::Color TIER_PIP_DONE = {1.0f, 0.78f, 0.18f, 1.0f};
constexpr Engine::Color TIER_PIP_TO_GO = {0.62f, 0.70f, 0.70f, 1.0f};
}  // namespace

Engine::Ref<Engine::Ui::Image> ItemSlot::MakeTierPip(int index) {
  Engine::SceneObject* parent = _activeObject.Get();
  if (parent == nullptr) parent = &Owner();
  Engine::SceneObject& pip = parent->CreateChild("Tier Pip " + std::to_string(index + 1));
  auto& rect = pip.AddComponent<Engine::Ui::RectTransform>();
  rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  rect.SetSizeDelta({TIER_PIP_SIZE, TIER_PIP_SIZE});
  auto& image = pip.AddComponent<Engine::Ui::Image>();
  image.SetSprite(_tierPip);
  image.SetRaycastTarget(false);
  image.SetPreserveAspect(true);
  return Engine::Ref<Engine::Ui::Image>(&image);
}

void ItemSlot::ShowTier(int tier, int chainLength) {
  // Merges the chain needs, and merges this piece already has; none once it is finished.
  const int needed = tier >= 1 && tier < chainLength ? chainLength - 1 : 0;
  // A piece at tier 3 of 5 needs 4 pips, 2 of them filled; tier 0 or 5 gives none.
  const int done = needed > 0 ? tier - 1 : 0;
  // The pool never shrinks: pips beyond a shorter chain's need are hidden below and reused later.
  while (static_cast<int>(_tierPips.size()) < needed)
    _tierPips.push_back(MakeTierPip(static_cast<int>(_tierPips.size())));
  for (int i = 0; i < static_cast<int>(_tierPips.size()); ++i) {
    Engine::Ui::Image* pip = _tierPips[static_cast<std::size_t>(i)].Get();
    if (pip == nullptr) continue;
    const bool shown = i < needed;
    pip->Owner().SetActive(shown);
    if (!shown) continue;
    // Centres the row on the slot: four pips land at -43.5, -14.5, 14.5 and 43.5.
    const float x = (static_cast<float>(i) - static_cast<float>(needed - 1) * 0.5f) * TIER_PIP_STEP;
    pip->GetComponent<Engine::Ui::RectTransform>()->SetAnchoredPosition({x, TIER_PIP_RISE});
    pip->SetColor(i < done ? TIER_PIP_DONE : TIER_PIP_TO_GO);
  }
}

int ItemSlot::ShownTierPips() const {
  return static_cast<int>(std::count_if(_tierPips.begin(), _tierPips.end(), [](const auto& ref) {
    const Engine::Ui::Image* pip = ref.Get();
    return pip != nullptr && pip->Owner().ActiveSelf();
  }));
}

// The fill is read back from the pip's colour, so a pip counts only while it has exactly
// TIER_PIP_DONE.
int ItemSlot::FilledTierPips() const {
  return static_cast<int>(std::count_if(_tierPips.begin(), _tierPips.end(), [](const auto& ref) {
    const Engine::Ui::Image* pip = ref.Get();
    return pip != nullptr && pip->Owner().ActiveSelf() && pip->GetColor() == TIER_PIP_DONE;
  }));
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

// Raised even when the press was not reported, as on an empty slot or a finished instrument, so
// listeners must expect a release without a press.
void ItemSlot::OnPointerUp(const Engine::Ui::PointerEventData& data) {
  onPointerUp.Raise(*this, data.Position);
}

void ItemSlot::Describe(Engine::TypeBuilder<ItemSlot>& t) {
  t.Field("_icon", &ItemSlot::_icon)
      .Field("_activeObject", &ItemSlot::_activeObject)
      .Field("_lastObjectView", &ItemSlot::_lastObjectView)
      .Field("_poofVFX", &ItemSlot::_poofVFX)
      .Field("_tierPip", &ItemSlot::_tierPip);
}

void ItemSlot::Shake() {
  Engine::SceneObject* content = _activeObject.Get();
  if (content == nullptr) return;
  // The running tween is finished before the rotation is reset, so repeated shakes start from rest
  // and do not add up.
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
