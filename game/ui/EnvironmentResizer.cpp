/*
 * Picks one environment variant by screen shape and switches the listed objects to match. OnStart
 * triggers the choice, ChooseEntry compares ratios without touching the scene, and
 * DetectScreenSize applies the index.
 */
#include "game/ui/EnvironmentResizer.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <cmath>

float ScreenSize::GetRatioByType(::ScreenType type) {
  switch (type) {
    case ::ScreenType::iPhone:
      return 0.5625f;
    case ::ScreenType::iPad:
      return 0.695f;
    case ::ScreenType::iPhoneX:
    case ::ScreenType::None:
      break;
  }
  // iPhoneX, None and any value outside the enum share this ratio.
  return 0.45f;
}

EnvironmentResizer::EnvironmentResizer()
    : _screenSizes{{::ScreenType::iPhone, {}}, {::ScreenType::iPhoneX, {}}, {::ScreenType::iPad, {}}} {}

void EnvironmentResizer::OnStart() {
  DetectScreenSize();
}

int EnvironmentResizer::ChooseEntry(const std::vector<ScreenSize>& sizes, int width, int height) {
  if (sizes.empty()) return -1;
  if (height <= 0) return 0;
  // With entry ratios 0.5625, 0.45 and 0.695, a 1080 x 2400 screen has aspect 0.45; the
  // differences are 0.1125, 0 and 0.245, so index 1 wins.
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  float best = 100;
  int choice = -1;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const float difference = std::abs(sizes[i].Size() - aspect);
    if (difference < best) {
      best = difference;
      choice = static_cast<int>(i);
    }
  }
  // No choice is made when every difference is 100 or more; the first entry then serves.
  return choice < 0 ? 0 : choice;
}

void EnvironmentResizer::DetectScreenSize() {
  const int choice = ChooseEntry(_screenSizes, Engine::Screen::Width(), Engine::Screen::Height());
  if (choice < 0) return;
  for (std::size_t i = 0; i < _screenSizes.size(); ++i) {
    Engine::SceneObject* object = _screenSizes[i].Object.Get();
    if (object == nullptr) {
      Engine::Log::Error("EnvironmentResizer '{}': entry {} has no object to show or hide", Name(), i);
      continue;
    }
    object->SetActive(static_cast<int>(i) == choice);
  }
}
