#pragma once
// The composition root: builds a runtime for the given options, picks the host (window, headless
// or off-screen), loads the start scene and runs frames until done. Returns the process's exit
// status (see UsageText).

#include "app/CommandLine.h"

namespace App {

int Run(const Options& options);

}  // namespace App
