#include "app/CommandLine.h"
#include "app/Game.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  App::ParseResult parsed = App::ParseCommandLine(args);
  if (!parsed.Error.empty()) {
    std::fprintf(stderr, "scrubin: %s\n\n%s", parsed.Error.c_str(), App::UsageText());
    return 2;
  }
  if (parsed.Values.Help) {
    std::fputs(App::UsageText(), stdout);
    return 0;
  }
  return App::Run(parsed.Values);
}
