#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/WebHost.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  // In a browser the options come from the page's query, and the data folder from browser
  // storage, which has to be loaded before the game reads its save.
  (void)argc;
  (void)argv;
  Engine::Platform::WebHost::RouteLogToConsole();
  App::ParseResult parsed = App::ParseQueryString(Engine::Platform::WebHost::PageQuery());
  if (!parsed.Error.empty()) {
    Engine::Log::Error("scrubin: {}", parsed.Error);
    return App::EXIT_BAD_ARGUMENTS;
  }
  App::Options options = parsed.Values;
  Engine::Platform::WebHost::MountDataFolder(Engine::Files::DefaultDataDir(), [options](bool) { App::Run(options); });
  return 0;
#else
  std::vector<std::string> args(argv + 1, argv + argc);
  App::ParseResult parsed = App::ParseCommandLine(args);
  if (!parsed.Error.empty()) {
    std::fprintf(stderr, "scrubin: %s\n\n%s", parsed.Error.c_str(), App::UsageText());
    return App::EXIT_BAD_ARGUMENTS;
  }
  if (parsed.Values.Help) {
    std::fputs(App::UsageText(), stdout);
    return 0;
  }
  return App::Run(parsed.Values);
#endif
}
