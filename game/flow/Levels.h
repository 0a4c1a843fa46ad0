#pragma once
// The level templates of the campaign, in play order, and the factory that makes a patient from
// one of them. Each template is an object template whose root carries the level's
// OperationsManager. A template is read when it is first needed (the patient on the table and the
// one after it), not when the list is: a start reads only the levels it shows.

#include "engine/authoring/TemplateRef.h"
#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/di/Arguments.h"
#include "engine/di/Instantiator.h"
#include "game/operations/OperationsManager.h"
#include "game/toolkit/ParameterData.h"

#include <memory>

#include <vector>

class Levels : public Engine::Asset {
 public:
  // The level templates in play order, each loaded on first use; must not be empty.
  std::vector<Engine::TemplateRef<OperationsManager>> Patiens;
  // The coins a completed level pays: a formula of the one-based level number ({1}) and the
  // stars earned ({2}); see LevelReward.
  std::shared_ptr<DarirUreDuvideder::Utilities::ParameterData> Reward;
  // How the pars tighten across the campaign: a formula of the one-based level number ({1}) and
  // the round ({2}), the factor every operation's par of that level is multiplied by.
  std::shared_ptr<DarirUreDuvideder::Utilities::ParameterData> Par;

  // The par factor of level `levelNumber` in round `round`; 1 without a Par formula.
  [[nodiscard]] float ParTighteningFor(int levelNumber, int round) const;

  // Instantiates level templates through the scene's container, so their components are injected.
  class Factory {
   public:
    using Inject = Engine::Di::Ctor<Engine::Di::Instantiator&>;
    explicit Factory(Engine::Di::Instantiator& instantiator) : _instantiator(&instantiator) {}
    virtual ~Factory() = default;

    // A new instance of `levelTemplate` (loaded now if it was not yet) as a root of the active
    // scene, where the template puts it; null (logged) for a missing template.
    [[nodiscard]] virtual OperationsManager* Create(const Engine::TemplateRef<OperationsManager>& levelTemplate);

   private:
    Engine::Di::Instantiator* _instantiator;
  };

  static void Describe(Engine::TypeBuilder<Levels>& t);
};
