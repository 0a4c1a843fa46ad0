/*
 * Formats a number into a label at run time, with the raw text as fallback.
 */
#include "game/ui/FormattedText.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace DarirUreDuvideder::UserInterfaceManager {

void SetFormattedText(Engine::Ui::Text& text, const std::string& format, long long value, std::string_view holder,
                      bool& reported) {
  try {
    // fmt::runtime puts off the check of the authored text until this call, where a bad one
    // throws; "Level {0}" with 3 gives "Level 3".
    text.SetText(fmt::format(fmt::runtime(format), value));
  } catch (const fmt::format_error& error) {
    if (!reported) Engine::Log::Error("{}: the format \"{}\" does not read: {}", holder, format, error.what());
    reported = true;
    text.SetText(format);
  }
}

}  // namespace DarirUreDuvideder::UserInterfaceManager
