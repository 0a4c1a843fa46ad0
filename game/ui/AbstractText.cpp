/*
 * Finds the label at creation and nothing more.
 */
#include "game/ui/AbstractText.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace DarirUreDuvideder::UserInterfaceManager {

void AbstractText::OnCreate() {
  // Stays empty when there is no label, so subclasses must check it before writing.
  _text = GetComponent<Engine::Ui::Text>();
  if (!_text) Engine::Log::Error("{} on '{}' has no Text beside it", "AbstractText", Owner().Name());
}

}  // namespace DarirUreDuvideder::UserInterfaceManager
