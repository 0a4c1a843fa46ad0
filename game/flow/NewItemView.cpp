#include "game/flow/NewItemView.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/save/GameSaver.h"

void NewItemView::OnActivate() {
  Engine::Ui::Image* image = _image.Get();
  if (image == nullptr || !_newItemUnlock) {
    Engine::Log::Error("NewItemView '{}': {} is missing", Name(),
                       image == nullptr ? "the image" : "the unlock service");
    return;
  }
  if (_newItemUnlock->Index(GameSaver::Of(GetRuntime())) < 0) return;
  image->SetSprite(_newItemUnlock->GetIcon(GameSaver::Of(GetRuntime())));
}

void NewItemView::Describe(Engine::TypeBuilder<NewItemView>& t) {
  t.Field("_image", &NewItemView::_image);
  t.Inject(&NewItemView::Construct);
}
