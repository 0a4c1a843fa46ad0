#pragma once
// The dependency-injection module: containers of single-instance bindings, installers that make
// them, factories and the instantiator for objects made later, and the project and scene contexts
// that wire containers into the runtime.
//
// Who owns what: a container owns the instances it creates (released in reverse creation order
// when it goes) and keeps shared those given to it. The project container belongs to the
// ProjectContext runtime service and lives as long as the runtime; a scene's container belongs to
// its scene and lives as long as the scene. Resolved instances may be kept for the life of their
// container (so a component may keep what it was injected with); the container itself and its
// Instantiator are handed out without ownership and must not be kept past their container.
//
// How classes take dependencies (the container sits at the composition root; services never call
// it, they declare what they need):
//   - plain classes through their constructor: `using Inject = Di::Ctor<A&, std::shared_ptr<B>>;`
//     (Arguments.h);
//   - components through a Construct method registered with the type registry:
//     `t.Inject(&Spinner::Construct);` (TypeRegistry.h), called before their OnCreate.
// A missing binding is a ResolveError naming the type asked for and who asked; when it happens
// while injecting a component it is logged and the component is created all the same.
//
// Start order of a scene: installers bind; eager (NonLazy) instances are created and Initializable
// ones initialised, in binding order; then the scene's objects are attached and each component is
// injected and created. End order: Disposable instances are disposed in reverse creation order as
// the scene ends, then its objects are destroyed, then the container is released.

#include "engine/di/Arguments.h"
#include "engine/di/Container.h"
#include "engine/di/Factory.h"
#include "engine/di/Injection.h"
#include "engine/di/Installer.h"
#include "engine/di/Instantiator.h"
#include "engine/di/Lifetime.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/ResolveError.h"
#include "engine/di/SceneContext.h"
#include "engine/di/TypeName.h"
