#pragma once
// Marker of instrument objects: every instrument template's root carries an Instrument (or a
// kind's own instrument type derived from it).

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"

class Instrument : public Engine::Component {
 public:
  static void Describe(Engine::TypeBuilder<Instrument>&) {}
};
