#pragma once
// Registers every game type that appears in authored data (scenes, templates, data assets).

namespace Engine {
class TypeRegistry;
}

void RegisterGameTypes(Engine::TypeRegistry& registry);

// The game's registration entry point: the authored types of the engine modules the game builds
// on (core, DI, physics, render, UI, animation, audio, virtual cameras, compute), then the game's
// own, all in the process-wide registry. Types belong to the program, so one call per process does
// the work and later calls return at once; the executable and the game's tests both call it.
void RegisterGameAndEngineTypes();
