#pragma once
// Installs the project-wide bindings: the runtime's SDK services (Analytics, Publisher, Haptics,
// so components get them injected), then the installers of the resource "ProjectContext": a
// template whose root carries the project's installer components (GameInstaller). Call once per
// run, before the first scene loads.

namespace Engine {
class Runtime;
}

namespace CodeBase::Infrastructure {
// False (logged) when the resource is missing or holds no installer.
bool InstallProjectContext(Engine::Runtime& runtime);
}  // namespace CodeBase::Infrastructure
