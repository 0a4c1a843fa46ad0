/*
 * Keeps a text label in step with the saved level by reading the level index from the save at
 * start and at each OnLevelStart, so no copy of the number is held that could go stale.
 */
#include "game/flow/LevelView.h"

#include "engine/authoring/TypeRegistry.h"
#include "game/save/GameSaver.h"
#include "game/ui/FormattedText.h"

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
  // The saved index counts from zero, so index 0 is shown as 1.
  const int number = GameSaver::Of(GetRuntime()).Save().LevelProgress.LevelIndex + 1;
  DarirUreDuvideder::UserInterfaceManager::SetFormattedText(*text, _str, number, "LevelView '" + Name() + "'",
                                                            _formatReported);
}

void LevelView::Describe(Engine::TypeBuilder<LevelView>& t) {
  t.Base<DarirUreDuvideder::UserInterfaceManager::AbstractText>().Field("_str", &LevelView::_str);
  t.Inject(&LevelView::Construct);
}
