// libFuzzer entry for the save decoder (built with -DSCRUBIN_FUZZ=ON and clang).
#include "tests/common/SaveDecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return GameFuzz::SaveDecoderFuzzOne(data, size);
}
