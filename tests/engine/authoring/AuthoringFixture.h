#pragma once
// A runtime whose assets folder is this suite's data folder, with the test types registered in
// the global registry (the one the runtime's asset cache and Instantiate use).

#include "engine/authoring/AssetCache.h"
#include "engine/authoring/CoreTypes.h"
#include "tests/common/AuthoringTestTypes.h"
#include "tests/common/TestRuntime.h"

#include <string>
#include <vector>

namespace Engine::Testing {

inline const char* const AUTHORING_DATA = SCRUBIN_SOURCE_DIR "/tests/engine/authoring/data";

// Records its lifecycle calls and how many instances exist, to show when hooks run and that
// failed loads leave nothing behind.
class Recorder : public Component {
 public:
  static void Describe(TypeBuilder<Recorder>& t) { t.Field("_note", &Recorder::_note); }
  Recorder() { ++Alive; }
  ~Recorder() override { --Alive; }
  static inline int Alive = 0;
  static inline std::vector<std::string> Events;
  std::string _note;

 protected:
  void OnCreate() override { Events.push_back("create " + Owner().Name()); }
  void OnActivate() override { Events.push_back("activate " + Owner().Name()); }
};

class AuthoringTest : public RuntimeTest {
 protected:
  AuthoringTest() {
    runtime->AssetsRoot = AUTHORING_DATA;
    RegisterCoreTypes(TypeRegistry::Global());
    RegisterTestTypes(TypeRegistry::Global());
    TypeRegistry::Global().Register<Recorder>("Recorder");
    Recorder::Events.clear();
  }
  AssetCache& Cache() { return runtime->Service<AssetCache>(); }
};

}  // namespace Engine::Testing
