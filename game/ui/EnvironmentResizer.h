#pragma once
// Shows the environment variant made for the screen's aspect ratio and hides the others, once, on
// the first frame. The entry whose reference ratio is nearest width / height wins; of equally
// near entries the first listed. An empty list changes nothing. Entries without an object are
// skipped with an error line (the list a new component starts with has no objects yet).

#include "engine/core/Component.h"
#include "game/ui/ScreenSize.h"

#include <vector>

class EnvironmentResizer : public Engine::Component {
 public:
  EnvironmentResizer();

  [[nodiscard]] const std::vector<ScreenSize>& ScreenSizes() const { return _screenSizes; }
  void SetScreenSizes(std::vector<ScreenSize> sizes) { _screenSizes = std::move(sizes); }

  // Index into `sizes` of the entry for a screen of `width` x `height` pixels, or -1 for an empty
  // list. A screen without height matches no ratio and gets the first entry.
  [[nodiscard]] static int ChooseEntry(const std::vector<ScreenSize>& sizes, int width, int height);

  static void Describe(auto& t) {
    t.Field("screenSizes", &EnvironmentResizer::_screenSizes).Field("useInEditor", &EnvironmentResizer::_useInEditor);
  }

 protected:
  void OnStart() override;

 private:
  void DetectScreenSize();

  std::vector<ScreenSize> _screenSizes;
  bool _useInEditor = false;  // there is no authoring editor; kept so authored data reads
};
