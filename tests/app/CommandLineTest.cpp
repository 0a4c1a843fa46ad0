/*
 * Turns argument lists and page query strings into option values and checks both the values and
 * the refusals. Each call yields a result with an Error text and the parsed Values, and an empty
 * Error means the input was accepted. Refusals are matched by a fragment of the message, so the
 * wording around it may change. The tests share no state, and the parsers are called directly,
 * without starting the app.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using App::ParseCommandLine;
using App::ParseQueryString;

TEST(CommandLine, ReadsEveryOption) {
  // Both ways of giving a value are mixed on purpose: "--levels 3" takes the next argument,
  // "--frames=120" carries its own.
  auto r = ParseCommandLine({"--headless", "--autoplay", "--levels", "3", "--frames=120", "--scene", "sandbox/Scalpel",
                             "--data-dir", "/tmp/d", "--seed", "42", "--window", "720x1280", "--screenshot", "s.png"});
  ASSERT_EQ(r.Error, "");
  const auto& o = r.Values;
  EXPECT_TRUE(o.Headless);
  EXPECT_TRUE(o.Autoplay);
  EXPECT_EQ(o.Levels, 3);
  EXPECT_EQ(o.Frames, 120);
  EXPECT_EQ(o.Scene, "sandbox/Scalpel");
  EXPECT_EQ(o.DataDir, "/tmp/d");
  EXPECT_EQ(o.Seed, 42u);
  EXPECT_EQ(o.WindowWidth, 720);
  EXPECT_EQ(o.WindowHeight, 1280);
  EXPECT_EQ(o.Screenshot, "s.png");
  EXPECT_FALSE(o.Help);
}

TEST(CommandLine, DefaultsAndErrors) {
  auto none = ParseCommandLine({});
  EXPECT_EQ(none.Error, "");
  EXPECT_EQ(none.Values.WindowWidth, 540);
  EXPECT_EQ(none.Values.WindowHeight, 960);
  // No frame count is not the same as a count of 0: a screenshot is accepted without --frames but
  // refused with "--frames 0".
  EXPECT_FALSE(none.Values.Frames.has_value());

  struct Case {
    std::vector<std::string> Args;
    const char* ErrorPart;
  };
  // Limits are tried from both ends: 10x10 is under 64 on both sides, while 540x9000 fails by its
  // height alone.
  for (const Case& c :
       {Case{{"--frames"}, "--frames"}, Case{{"--frames", "-1"}, "--frames"}, Case{{"--frames", "ten"}, "--frames"},
        Case{{"--window", "540"}, "--window"}, Case{{"--window", "0x0"}, "--window"}, Case{{"--seed", "x"}, "--seed"},
        Case{{"--bogus"}, "unknown option --bogus"}, Case{{"play"}, "unexpected argument"},
        Case{{"--scene", ""}, "--scene"},
        // Sizes out of range say which range is accepted.
        Case{{"--window", "10x10"}, "each side 64 to 8192"}, Case{{"--window", "540x9000"}, "each side 64 to 8192"},
        // A level count means at least one level, and only for the scripted player.
        Case{{"--autoplay", "--levels", "0"}, "--levels needs a count of 1 or more"},
        Case{{"--autoplay", "--levels", "-2"}, "--levels needs a count of 1 or more"},
        Case{{"--levels", "3"}, "it needs --autoplay"}, Case{{"--headless", "--levels=2"}, "it needs --autoplay"},
        // Screenshots are PNG files and need a frame to show.
        Case{{"--screenshot", "shot.jpg"}, "ending in .png"}, Case{{"--screenshot", "shot"}, "ending in .png"},
        Case{{"--screenshot", "dir/.png"}, "ending in .png"},
        Case{{"--screenshot", "s.png", "--frames", "0"}, "at least one frame"}}) {
    auto r = ParseCommandLine(c.Args);
    // Args must not be empty, because back() names the failing case.
    EXPECT_NE(r.Error.find(c.ErrorPart), std::string::npos) << c.Args.back() << " gave '" << r.Error << "'";
  }
  // The accepted neighbours of those cases.
  for (const std::vector<std::string>& ok : {std::vector<std::string>{"--window", "64x8192"},
                                             {"--autoplay", "--levels", "1"},
                                             {"--screenshot", "A.PNG"},
                                             {"--screenshot", "s.png", "--frames", "1"},
                                             {"--verbose"}}) {
    EXPECT_EQ(ParseCommandLine(ok).Error, "") << ok.back();
  }
  EXPECT_TRUE(ParseCommandLine({"--verbose"}).Values.Verbose);
}

TEST(CommandLine, PageQueryGivesTheSameOptionsButNoFileAccess) {
  // The leading '?' is optional, as the calls below show. The data-dir and screenshot keys are
  // dropped without an error.
  auto r = ParseQueryString("?scene=Showcase&autoplay=1&seed=3&data-dir=/etc&screenshot=x.png");
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Values.Scene, "Showcase");
  EXPECT_TRUE(r.Values.Autoplay);
  EXPECT_EQ(r.Values.Seed, 3u);
  EXPECT_FALSE(r.Values.DataDir.has_value()) << "a page never picks where files go";
  EXPECT_FALSE(r.Values.Screenshot.has_value());
  // A flag in a query follows its value, so naming it with 0 leaves it off.
  EXPECT_FALSE(ParseQueryString("autoplay=0").Values.Autoplay);
  EXPECT_NE(ParseQueryString("frames=abc").Error, "");
  // Rules between options hold for queries too, and the message keeps the command line spelling.
  EXPECT_NE(ParseQueryString("levels=2").Error.find("needs --autoplay"), std::string::npos);
  EXPECT_EQ(ParseQueryString("autoplay=1&levels=2").Values.Levels, 2);
}
