#pragma once
// Test fixture: a fresh Runtime with a hand-driven headless clock, an in-memory log capture, and a
// check that no error line was written unless the test expects it. Failed assertions are
// captured (they fail the test instead of stopping the whole test program) unless the test
// expects them.

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <memory>

namespace Engine::Testing {

// A folder under the test temp dir, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::string& Path() const { return _path; }

 private:
  std::string _path;
};

class RuntimeTest : public ::testing::Test {
 protected:
  RuntimeTest();
  ~RuntimeTest() override;
  void TearDown() override;

  // Runs `frames` frames of the headless frame time (1/60 s unless set otherwise).
  void Frames(int frames = 1) { runtime->StepFrames(frames); }
  void Step(double seconds) { runtime->Step(seconds); }
  Scene& ActiveScene() { return runtime->ActiveScene(); }
  // Call when a test means to produce error lines; otherwise any error fails the test.
  void ExpectErrors() { _errorsExpected = true; }
  // Call when a test exercises a guard against a programmer error (it logs errors too).
  void ExpectAssertions() {
    _assertionsExpected = true;
    _errorsExpected = true;
  }

  LogCapture log;
  AssertionCapture assertions;
  // Each test's own data folder: tests run side by side, and saves in a shared folder would meet
  // the save store's one-copy lock (and land in the build tree).
  TempDir dataDir;
  std::unique_ptr<Runtime> runtime;

 private:
  bool _errorsExpected = false;
  bool _assertionsExpected = false;
};

}  // namespace Engine::Testing
