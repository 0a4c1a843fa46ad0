/*
 * Calls the static level-report functions with the runtime's analytics service and checks that
 * each writes a coloured log line and records two events in order, a progression event with the
 * level as text and then a design event with it as a number.
 */
#include "engine/sdk/Analytics.h"
#include "game/flow/AnalyticsEventSender.h"
#include "tests/common/TestRuntime.h"

using Engine::Sdk::AnalyticsEvent;
using Engine::Sdk::ProgressionStatus;

using AnalyticsEventSenderTest = Engine::Testing::RuntimeTest;

TEST_F(AnalyticsEventSenderTest, LevelStartLogsAndSendsProgressionThenDesign) {
  AnalyticsEventSender::LevelStarted(runtime->Service<Engine::Sdk::Analytics>(), 7);
  EXPECT_TRUE(log.Contains("<color=#00FF00>LevelStarted</color>:7"));
  const auto& events = runtime->Service<Engine::Sdk::Analytics>().Events();
  // Asserted rather than expected, since indexing a shorter list below would read past its end.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], (AnalyticsEvent{AnalyticsEvent::Kind::Progression, ProgressionStatus::Start, "7", 0, {}}));
  // The level moves from name to value here: "7" with value 0 before, "LevelStarted" with value 7
  // now.
  EXPECT_EQ(events[1], (AnalyticsEvent{AnalyticsEvent::Kind::Design, ProgressionStatus::Start, "LevelStarted", 7, {}}));
}

TEST_F(AnalyticsEventSenderTest, LevelCompletedUsesTheCompleteStatus) {
  AnalyticsEventSender::LevelCompleted(runtime->Service<Engine::Sdk::Analytics>(), 1);
  EXPECT_TRUE(log.Contains("<color=#00FF00>LevelCompleted</color>:1"));
  const auto& events = runtime->Service<Engine::Sdk::Analytics>().Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Status, ProgressionStatus::Complete);
  EXPECT_EQ(events[0].Name, "1");
  EXPECT_EQ(events[1].Name, "LevelCompleted");
  EXPECT_EQ(events[1].Value, 1);
}
