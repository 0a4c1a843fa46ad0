#include "app/CommandLine.h"

#include <gtest/gtest.h>

using App::ParseCommandLine;
using App::ParseQueryString;

TEST(CommandLine, ReadsEveryOption) {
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
  EXPECT_FALSE(none.Values.Frames.has_value());

  struct Case {
    std::vector<std::string> Args;
    const char* ErrorPart;
  };
  for (const Case& c : {Case{{"--frames"}, "--frames"}, Case{{"--frames", "-1"}, "--frames"},
                        Case{{"--frames", "ten"}, "--frames"}, Case{{"--window", "540"}, "--window"},
                        Case{{"--window", "0x0"}, "--window"}, Case{{"--seed", "x"}, "--seed"},
                        Case{{"--bogus"}, "unknown option --bogus"}, Case{{"play"}, "unexpected argument"},
                        Case{{"--scene", ""}, "--scene"}}) {
    auto r = ParseCommandLine(c.Args);
    EXPECT_NE(r.Error.find(c.ErrorPart), std::string::npos) << c.Args[0] << " gave '" << r.Error << "'";
  }
}

TEST(CommandLine, PageQueryGivesTheSameOptionsButNoFileAccess) {
  auto r = ParseQueryString("?scene=Showcase&autoplay=1&seed=3&data-dir=/etc&screenshot=x.png");
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Values.Scene, "Showcase");
  EXPECT_TRUE(r.Values.Autoplay);
  EXPECT_EQ(r.Values.Seed, 3u);
  EXPECT_FALSE(r.Values.DataDir.has_value()) << "a page never picks where files go";
  EXPECT_FALSE(r.Values.Screenshot.has_value());
  EXPECT_FALSE(ParseQueryString("autoplay=0").Values.Autoplay);
  EXPECT_NE(ParseQueryString("frames=abc").Error, "");
}
