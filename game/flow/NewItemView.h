#pragma once
// The new-item window's content: each time the window is shown, what the level just completed
// unlocked: its picture, its name and what it does (for an instrument, "Pull out shards"; for a
// cosmetic, the line saying it is now in the shop), and the picture wobbles (its tween plays).
// When the level unlocked nothing, the window is left as it was.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/NewItemUnlock.h"
#include "game/toolkit/tweens/AbstractTween.h"

#include <memory>
#include <string>

class NewItemView : public Engine::Component {
 public:
  void Construct(std::shared_ptr<NewItemUnlock> newItemUnlock) { _newItemUnlock = std::move(newItemUnlock); }

  static void Describe(Engine::TypeBuilder<NewItemView>& t);

 protected:
  void OnActivate() override;

 private:
  std::shared_ptr<NewItemUnlock> _newItemUnlock;
  Engine::Ref<Engine::Ui::Image> _image;
  Engine::Ref<Engine::Ui::Text> _name;                            // optional
  Engine::Ref<Engine::Ui::Text> _description;                     // optional
  Engine::Ref<DarirUreDuvideder::Tweens::AbstractTween> _wobble;  // optional
  std::string _inShopText = "Now in the shop";
};
