/*
 * Turns text options into one Options value, from either a process's arguments or a page's URL
 * query. Both parsers split their input into a name and an optional value and hand each pair to
 * the same Apply, so the range checks and most error texts exist once. Apply sees one option at a
 * time; CheckCombination runs after the loop, so the order of options does not affect which
 * combinations are refused. The first error ends parsing and is returned as text in the result,
 * beside whatever options were already stored.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>

namespace App {

namespace {

// Succeeds only when the whole text is one number: from_chars stops at the first character it
// cannot use, so "12abc" leaves ptr short of end and fails. Empty text, a leading space or plus
// sign, and a value too large for T fail as well.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool EndsWithPng(const std::string& name) {
  // A bare ".png" has no stem and is refused here, which also keeps the size() - 5 index below in
  // range.
  if (name.size() <= 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  // The character before the extension must not be a slash: "shots/A.PNG" passes, "shots/.png"
  // does not.
  return tail == ".png" && name[name.size() - 5] != '/';
}

// Splits at the first 'x': "540x960" gives "540" and "960", while "540x960x2" fails because
// "960x2" is not a whole number. The outputs are written only after both sides pass, so a refused
// size leaves the caller's values as they were.
bool ParseWindow(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  int pw = 0, ph = 0;
  if (!ParseNumber(text.substr(0, x), pw) || !ParseNumber(text.substr(x + 1), ph)) return false;
  if (pw < MIN_WINDOW_SIDE || ph < MIN_WINDOW_SIDE || pw > MAX_WINDOW_SIDE || ph > MAX_WINDOW_SIDE) return false;
  w = pw;
  h = ph;
  return true;
}

// Applies one option with its value (empty for flags); returns an error text or "".
std::string Apply(Options& o, const std::string& name, const std::string* value) {
  auto need = [&](const std::string& what) -> std::string { return "--" + name + " needs " + what; };
  if (name == "help") {
    o.Help = true;
  } else if (name == "headless") {
    o.Headless = true;
  } else if (name == "autoplay") {
    // A missing value or any text other than "0" and "false" switches the flag on, so
    // "--autoplay=0" is off.
    o.Autoplay = !(value && (*value == "0" || *value == "false"));
  } else if (name == "verbose") {
    o.Verbose = !(value && (*value == "0" || *value == "false"));
  } else if (name == "frames") {
    int n = 0;
    // Null is tested before the dereference. "-1" parses as an int, so the sign needs its own
    // test; 0 is accepted here, unlike for levels.
    if (!value || !ParseNumber(*value, n) || n < 0) return need("a count of 0 or more");
    o.Frames = n;
  } else if (name == "levels") {
    // No level count means "none": zero levels would end the run before it started.
    int n = 0;
    if (!value || !ParseNumber(*value, n) || n < 1) return need("a count of 1 or more");
    o.Levels = n;
  } else if (name == "screenshot") {
    if (!value || value->empty()) return need("a file name");
    // Screenshots are always PNG; a name promising another format would hold the wrong bytes.
    if (!EndsWithPng(*value)) return need("a file name ending in .png, not '" + *value + "'");
    o.Screenshot = *value;
  } else if (name == "scene") {
    if (!value || value->empty()) return need("a scene name");
    o.Scene = *value;
  } else if (name == "data-dir") {
    if (!value || value->empty()) return need("a folder");
    o.DataDir = *value;
  } else if (name == "seed") {
    std::uint64_t s = 0;
    // No sign test is needed: from_chars accepts no minus for an unsigned type, so "-1" already
    // fails to parse.
    if (!value || !ParseNumber(*value, s)) return need("a non-negative integer");
    o.Seed = s;
  } else if (name == "window") {
    if (!value || !ParseWindow(*value, o.WindowWidth, o.WindowHeight))
      return need("a size WxH like 540x960, each side " + std::to_string(MIN_WINDOW_SIDE) + " to " +
                  std::to_string(MAX_WINDOW_SIDE) + " pixels");
    // The size fields have defaults, so they cannot tell whether a size was asked for;
    // CheckCombination needs this flag to refuse a size beside a replay.
    o.WindowGiven = true;
  } else if (name == "record") {
    if (!value || value->empty()) return need("a file name");
    o.Record = *value;
  } else if (name == "replay") {
    if (!value || value->empty()) return need("a file name");
    o.Replay = *value;
  } else {
    return "unknown option --" + name;
  }
  return {};
}

// Must name the options for which Apply insists on a value. One left out here would work as
// "--name=value" but get a null value from "--name value".
bool TakesValue(const std::string& name) {
  return name == "frames" || name == "levels" || name == "screenshot" || name == "scene" || name == "data-dir" ||
         name == "seed" || name == "window" || name == "record" || name == "replay";
}

// Checks between options, once all are read.
std::string CheckCombination(const Options& o) {
  // Tests whether the optional was set, not its number.
  if (o.Levels && !o.Autoplay) return "--levels counts the levels the scripted player plays: it needs --autoplay";
  if (o.Screenshot && o.Frames && *o.Frames == 0) return "--screenshot needs at least one frame (--frames 1 or more)";
  if (o.Record && o.Replay) return "--record and --replay cannot go together: a replay plays a recording back";
  if (o.Replay) {
    // The recording holds the input, the seed, the start scene and the output size of its run.
    if (o.Autoplay) return "--replay plays recorded input: it cannot go with --autoplay";
    if (o.Seed) return "--replay takes the seed from the recording: it cannot go with --seed";
    if (o.Scene) return "--replay takes the start scene from the recording: it cannot go with --scene";
    if (o.WindowGiven) return "--replay takes the size from the recording: it cannot go with --window";
  }
  return {};
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Matches the prefix at position 0 only, so a stray word after a flag, as in "--headless foo",
    // ends here as an error.
    if (a.rfind("--", 0) != 0) {
      r.Error = "unexpected argument '" + a + "'";
      return r;
    }
    std::string name = a.substr(2);
    std::string inlineValue;
    bool hasInline = false;
    // Splits at the first '=', so later ones stay in the value: "--scene=a=b" gives "a=b". The
    // value is cut out before name is shortened, since both come from the same string.
    if (auto eq = name.find('='); eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasInline = true;
    }
    const std::string* value = nullptr;
    if (hasInline) {
      value = &inlineValue;
    } else if (TakesValue(name)) {
      // Advancing i consumes the next argument as the value. When the option comes last, value
      // stays null and Apply reports what it needs.
      if (i + 1 < args.size()) value = &args[++i];
    }
    if (std::string err = Apply(r.Values, name, value); !err.empty()) {
      r.Error = err;
      return r;
    }
  }
  r.Error = CheckCombination(r.Values);
  return r;
}

ParseResult ParseQueryString(const std::string& query) {
  ParseResult r;
  std::string q = !query.empty() && query[0] == '?' ? query.substr(1) : query;
  std::size_t start = 0;
  while (start < q.size()) {
    std::size_t amp = q.find('&', start);
    std::string pair = q.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    // For "scene=X&seed=3" the first pass takes 0 to 7 and moves start to 8; the second finds no
    // '&', takes the rest and sets start to the size, which ends the loop.
    start = amp == std::string::npos ? q.size() : amp + 1;
    if (pair.empty()) continue;
    std::size_t eq = pair.find('=');
    std::string name = pair.substr(0, eq);
    // A name without '=' counts as "1", so "?autoplay" switches it on. In that case eq is npos and
    // the substr above yields the whole pair.
    std::string value = eq == std::string::npos ? std::string("1") : pair.substr(eq + 1);
    // These names are skipped silently, whereas an unknown name reaches Apply and fails the whole
    // query.
    if (name == "headless" || name == "screenshot" || name == "data-dir" || name == "record" || name == "replay")
      continue;  // not for pages: no files there
    if (name == "autoplay" || name == "help" || name == "verbose") {
      // Passing null makes Apply switch the flag on, and its result can be dropped because the
      // flag branches return no error.
      if (value != "0" && value != "false") Apply(r.Values, name, nullptr);
      continue;
    }
    if (std::string err = Apply(r.Values, name, &value); !err.empty()) {
      r.Error = err;
      return r;
    }
  }
  r.Error = CheckCombination(r.Values);
  return r;
}

// The size limits, default size and demo level count are typed into this text, so it must be
// edited by hand when MIN_WINDOW_SIDE, MAX_WINDOW_SIDE, the Options defaults or DEMO_LEVELS
// change; the same goes for the exit statuses in Game.h.
const char* UsageText() {
  return "Usage: scrubin [options]\n"
         "\n"
         "  (no options)                 play in a window (with no display: the scripted demo,\n"
         "                               headless, for 3 levels)\n"
         "  --autoplay                   watch the scripted player\n"
         "  --headless                   run without a window (in real time, unless --frames or\n"
         "                               --autoplay ask for as many frames as it can)\n"
         "  --frames N                   stop after N frames\n"
         "  --levels N                   with --autoplay: stop after N (1 or more) completed levels\n"
         "  --screenshot FILE.png        render off screen, save the last frame as PNG, exit\n"
         "  --scene NAME                 start in assets/scenes/NAME.json\n"
         "  --data-dir DIR               keep saves and settings in DIR\n"
         "  --seed S                     seed the random generator\n"
         "  --record FILE                write every pointer event with its frame to FILE (the run\n"
         "                               steps at a fixed 60 frames a second, also in a window)\n"
         "  --replay FILE                play FILE's recorded input back, with its seed, scene and\n"
         "                               size, for its frames (with --headless: without a window)\n"
         "  --window WxH                 window size in pixels, each side 64 to 8192 (default 540x960,\n"
         "                               made smaller to fit the screen)\n"
         "  --verbose                    also show the log's info lines in a window run\n"
         "  --help                       show this text\n"
         "\n"
         "Exit status: 0 on success, 1 when the autoplay did not finish, 2 on bad arguments or a\n"
         "scene that does not load or a recording that cannot be read, 3 when the screenshot cannot be\n"
         "written, 4 when the recording cannot be written.\n";
}

}  // namespace App
