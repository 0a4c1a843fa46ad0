#pragma once
// The patient's face: asleep under the anaesthetic (as the body pictures draw it), wincing, or
// awake and smiling. The two waking faces are pictures laid over the sleeping one, one pair per
// skin tone; the body's picture says which tone (its name holds "light", "medium" or "dark").
//
// At every level start it finds the patient's body (the first sprite whose picture is one of
// art/patient/body*) in its own scene, lays its face object over the head, and shows the patient
// asleep; when the level completes the patient wakes up smiling. Wince(seconds) screws the face
// up for that long (real time) and lets the patient sleep on; a running operation's slip (a cut
// far off its line) makes the patient wince for WINCE_SECONDS; a level without a body (a limb) has
// no face to change, and the calls do nothing.

#include "engine/authoring/TypeBuilderFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/LevelNotifier.h"

#include <memory>

enum class FaceExpression { Asleep, Wincing, Smiling };

class FaceSprites {
 public:
  std::shared_ptr<Engine::Sprite> Wincing;
  std::shared_ptr<Engine::Sprite> Smiling;

  static void Describe(Engine::TypeBuilder<FaceSprites>& t);
};

class PatientFace : public Engine::Component {
 public:
  void Construct(std::shared_ptr<LevelNotifier> levelNotifier);

  // Lays the face over `body`'s head (null: no face) and shows it asleep.
  void Attach(Engine::SpriteRenderer* body);
  void SetExpression(FaceExpression expression);
  static constexpr float WINCE_SECONDS = 0.6f;
  // Winces for `seconds` of real time, then sleeps on (unless another expression was set since).
  void Wince(float seconds);
  [[nodiscard]] FaceExpression Expression() const { return _expression; }
  // The picture over the head now (null while asleep or without a body).
  [[nodiscard]] Engine::SpriteRenderer* FaceRenderer() const { return _face.Get(); }

  static void Describe(Engine::TypeBuilder<PatientFace>& t);

 protected:
  void OnStart() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  void OnLevelStart();
  void OnLevelComplete();
  void OnOperationStarted(Operation& operation);
  void OnOperationCompleted(Operation& operation);
  void OnSlip(Operation& operation);
  [[nodiscard]] const FaceSprites& SpritesFor(const Engine::SpriteRenderer& body) const;
  void Show();

  FaceSprites _light;
  FaceSprites _medium;
  FaceSprites _dark;

  std::shared_ptr<LevelNotifier> _levelNotifier;
  bool _subscribed = false;
  Engine::Ref<Engine::SpriteRenderer> _body;
  Engine::Ref<Engine::SpriteRenderer> _face;
  FaceExpression _expression = FaceExpression::Asleep;
  float _winceUntil = -1;
};
