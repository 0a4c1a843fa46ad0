#include "game/flow/LevelView.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/save/GameSaver.h"

#include <fmt/format.h>

void LevelView::Construct(std::shared_ptr<LevelNotifier> levelChangesNotifier) {
  _levelChangesNotifier = std::move(levelChangesNotifier);
}

void LevelView::OnStart() {
  if (_levelChangesNotifier) _levelChangesNotifier->OnLevelStart.Add(this, &LevelView::Refresh);
  Refresh();
}

void LevelView::OnDestroy() {
  if (_levelChangesNotifier) _levelChangesNotifier->OnLevelStart.Remove(this, &LevelView::Refresh);
}

void LevelView::Refresh() {
  Engine::Ui::Text* text = _text.Get();
  if (text == nullptr) return;
  const int number = GameSaver::Of(GetRuntime()).Save().LevelProgress.LevelIndex + 1;
  try {
    text->SetText(fmt::format(fmt::runtime(_str), number));
  } catch (const fmt::format_error& error) {
    if (!_formatReported)
      Engine::Log::Error("LevelView '{}': the format \"{}\" does not read: {}", Name(), _str, error.what());
    _formatReported = true;
    text->SetText(_str);
  }
}

void LevelView::Describe(Engine::TypeBuilder<LevelView>& t) {
  t.Base<DarirUreDuvideder::UserInterfaceManager::AbstractText>().Field("_str", &LevelView::_str);
  t.Inject(&LevelView::Construct);
}
