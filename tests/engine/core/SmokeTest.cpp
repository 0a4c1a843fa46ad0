/*
 * Checks that a runtime with one object survives two frames.
 */
#include "engine/core/Component.h"
#include "tests/common/TestRuntime.h"
using namespace Engine;
using Testing::RuntimeTest;
TEST_F(RuntimeTest, Smoke) { ActiveScene().CreateObject("A"); Frames(2); }
