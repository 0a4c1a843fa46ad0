#pragma once
// The picture of the new-item window: each time the window is shown, the picture the level just
// completed unlocked. When it unlocked none, the picture is left as it was.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/flow/NewItemUnlock.h"

#include <memory>

class NewItemView : public Engine::Component {
 public:
  void Construct(std::shared_ptr<NewItemUnlock> newItemUnlock) { _newItemUnlock = std::move(newItemUnlock); }

  static void Describe(Engine::TypeBuilder<NewItemView>& t);

 protected:
  void OnActivate() override;

 private:
  std::shared_ptr<NewItemUnlock> _newItemUnlock;
  Engine::Ref<Engine::Ui::Image> _image;
};
