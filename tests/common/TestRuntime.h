#pragma once
// Test fixture: a fresh Runtime with a hand-driven headless clock, an in-memory log capture, and a
// check that no error line was written unless the test expects it.

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <memory>

namespace Engine::Testing {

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

  LogCapture log;
  std::unique_ptr<Runtime> runtime;

 private:
  bool _errorsExpected = false;
};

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

}  // namespace Engine::Testing
