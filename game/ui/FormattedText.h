#pragma once
// Writes a number into a label through an authored composite format ("Level {0}"). A format that
// does not read is shown as it is, and logged once per holder (`reported` remembers it).

#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace DarirUreDuvideder::UserInterfaceManager {

void SetFormattedText(Engine::Ui::Text& text, const std::string& format, long long value, std::string_view holder,
                      bool& reported);

}  // namespace DarirUreDuvideder::UserInterfaceManager
