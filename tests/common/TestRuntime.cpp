/*
 * Sets up a runtime on the project's assets with a private data folder, and turns unexpected error
 * lines and failed assertions into test failures at teardown.
 */
#include "tests/common/TestRuntime.h"

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <system_error>

namespace Engine::Testing {

RuntimeTest::RuntimeTest() : runtime(std::make_unique<Runtime>()) {
  runtime->AssetsRoot = SCRUBIN_SOURCE_DIR "/assets";
  runtime->DataDir = dataDir.Path();
}

RuntimeTest::~RuntimeTest() = default;

void RuntimeTest::TearDown() {
  // Destroyed before the checks, so errors logged during shutdown count too.
  runtime.reset();
  if (!_errorsExpected) {
    for (const auto& e : log.Entries)
      if (e.Level == LogLevel::Error) ADD_FAILURE() << "unexpected error line: " << e.Text;
  }
  if (!_assertionsExpected) {
    for (const auto& failure : assertions.Failures) ADD_FAILURE() << "programmer error: " << failure;
  }
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id separates test programs, the counter separates folders within one.
  auto base = std::filesystem::temp_directory_path() /
              ("scrubin-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  _path = base.string();
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

}  // namespace Engine::Testing
