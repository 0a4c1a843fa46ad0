// libFuzzer entry for the scene and template reader (built with -DSCRUBIN_FUZZ=ON and clang).
#include "tests/common/SceneLoaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return Engine::Fuzz::SceneLoaderFuzzOne(data, size);
}
