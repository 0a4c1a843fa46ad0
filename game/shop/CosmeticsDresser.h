#pragma once
// Shows in play what the player wears from the cosmetics catalog:
//   - gloves tint the hint hands of the level's operations and the hub's own hint hands;
//   - scrubs tint the sleeve drawn at each of those hands' wrists (added here, once per hand);
//   - an instrument finish tints the instrument an operation creates;
//   - a theatre colours the room behind the patient (the camera's background) and its floor.
// A level is dressed while it is prepared (OnLevelInit, every operation still in the scene), an
// instrument as its operation starts, the room and the hub's hands on creation; whatever a new
// choice concerns is dressed again at once when the player equips it.
//
// Tints multiply the authored colour: the hands and sleeves are white art, the instruments steel,
// and a tint keeps the renderer's alpha (fades belong to whoever animates it). Hints and instruments
// are found through the operations (Operation::Hint, CurrentInstrument), never by their pictures.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/level/LevelNotifier.h"
#include "game/shop/CosmeticCatalog.h"

#include <memory>
#include <vector>

class Operation;
class OperationsManager;

class CosmeticsDresser : public Engine::Component {
 public:
  // Name of the sleeve objects added under each hand.
  static constexpr const char* SLEEVE = "Sleeve";

  void Construct(std::shared_ptr<LevelNotifier> levelNotifier, std::shared_ptr<CosmeticCatalog> catalog);

  // Dresses the hands and the running instruments of `level` in what is worn now.
  void DressLevel(OperationsManager& level);
  // Dresses the room and the hub's hands.
  void DressHub();

  static void Describe(Engine::TypeBuilder<CosmeticsDresser>& t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnLevelInit();
  void OnOperationStarted(Operation& operation);
  void OnEquipped(CosmeticCategory category);
  void DressInstrument(const Operation& operation);
  void DressHand(Engine::SceneObject& hand);
  void DressUiHand(Engine::Ui::Image& hand);
  [[nodiscard]] Engine::Color Worn(CosmeticCategory category) const;

  std::shared_ptr<LevelNotifier> _levelNotifier;
  std::shared_ptr<CosmeticCatalog> _catalog;
  Engine::Ref<Engine::Camera> _camera;
  Engine::Ref<Engine::SpriteRenderer> _floor;
  std::shared_ptr<Engine::Sprite> _sleeve;
  std::vector<Engine::Ref<Engine::Ui::Image>> _uiHands;
  bool _subscribed = false;
};
