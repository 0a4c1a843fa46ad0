#pragma once
// Names the boot sequence looks things up by.

namespace CodeBase::Infrastructure {

struct InfrastructureAssetPath {
  // The scene the game loads once booted.
  static constexpr const char* StartGameScene = "GameHub";
  // Resource path of the bootstrapper's object template.
  static constexpr const char* GameBootstraper = "Infrastructure/Game Bootstraper";
};

}  // namespace CodeBase::Infrastructure
