/*
 * Does the logging for the header's search templates and for SceneLayout, so that header needs no
 * Log include.
 */
#include "game/toolkit/utilities/Searches.h"

#include "engine/core/Log.h"

namespace DarirUreDuvideder::Utilities {

void Detail::ReportSkippedItems(const char* operation, std::size_t skipped) {
  Engine::Log::Error("Utilities::{}: skipped {} item(s) that are null or destroyed", operation, skipped);
}

}  // namespace DarirUreDuvideder::Utilities
