#pragma once
// Registers every authored type of the engine and the game with the process-wide type registry.
// Safe to call more than once.

namespace App {
void RegisterAllTypes();
}
