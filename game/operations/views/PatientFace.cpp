/*
 * Overlays a face sprite on the patient's body and switches it with the level's events. Level
 * start searches the scene for the body and passes it to Attach, which creates the face object;
 * later changes go through SetExpression, which stores the state and calls Show to pick the
 * picture. Slips arrive from the running operation itself, so that handler is added and removed
 * with each operation. A wince is timed by `_winceUntil`, which OnUpdate watches.
 */
#include "game/operations/views/PatientFace.h"

#include "game/operations/Operation.h"

#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <string>
#include <vector>

namespace {

// Where the face sits on the body pictures (460 x 900): its centre, 138 px from the top.
constexpr float FACE_CENTRE_FROM_TOP = 138.0f / 900.0f;
// Compared with the start of a sprite's asset path, so it also covers every picture whose name
// continues after "body".
constexpr const char* BODY_PICTURES = "art/patient/body";

}  // namespace

void FaceSprites::Describe(Engine::TypeBuilder<FaceSprites>& t) {
  t.Field("Wincing", &FaceSprites::Wincing).Field("Smiling", &FaceSprites::Smiling);
}

void PatientFace::Describe(Engine::TypeBuilder<PatientFace>& t) {
  t.Field("_light", &PatientFace::_light).Field("_medium", &PatientFace::_medium).Field("_dark", &PatientFace::_dark);
  t.Inject(&PatientFace::Construct);
}

void PatientFace::Construct(std::shared_ptr<LevelNotifier> levelNotifier) {
  _levelNotifier = std::move(levelNotifier);
}

void PatientFace::OnStart() {
  if (!_levelNotifier) return;
  _levelNotifier->OnLevelStart.Add(this, &PatientFace::OnLevelStart);
  _levelNotifier->OnLevelComplete.Add(this, &PatientFace::OnLevelComplete);
  _levelNotifier->OnOperationStarted.Add(this, &PatientFace::OnOperationStarted);
  _levelNotifier->OnOperationCompleted.Add(this, &PatientFace::OnOperationCompleted);
  _subscribed = true;
}

void PatientFace::OnDestroy() {
  if (!_subscribed) return;
  _levelNotifier->OnLevelStart.Remove(this, &PatientFace::OnLevelStart);
  _levelNotifier->OnLevelComplete.Remove(this, &PatientFace::OnLevelComplete);
  _levelNotifier->OnOperationStarted.Remove(this, &PatientFace::OnOperationStarted);
  _levelNotifier->OnOperationCompleted.Remove(this, &PatientFace::OnOperationCompleted);
}

void PatientFace::OnOperationStarted(Operation& operation) {
  // The slip event belongs to the operation, not the notifier, so it is hooked up per operation
  // and released in OnOperationCompleted.
  operation.onSlip.Add(this, &PatientFace::OnSlip);
}

void PatientFace::OnOperationCompleted(Operation& operation) {
  operation.onSlip.Remove(this, &PatientFace::OnSlip);
}

void PatientFace::OnSlip(Operation& operation) {
  (void)operation;
  Wince(WINCE_SECONDS);
}

void PatientFace::OnLevelStart() {
  Engine::SpriteRenderer* body = nullptr;
  if (Engine::Scene* scene = Owner().GetScene()) {
    std::vector<Engine::SpriteRenderer*> sprites;
    // The loop condition ends the search over the roots once a body is found; the break below only
    // leaves the inner loop.
    for (std::size_t i = 0; i < scene->RootCount() && body == nullptr; ++i) {
      sprites.clear();
      scene->GetRoot(i).GetComponentsInChildren(sprites);
      for (Engine::SpriteRenderer* sprite : sprites) {
        const auto& picture = sprite->GetSprite();
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        if (picture && picture->AssetPath().rfind(BODY_PICTURES, 0) == 0) {
          body = sprite;
          break;
        }
      }
    }
  }
  Attach(body);
}

void PatientFace::OnLevelComplete() {
  SetExpression(FaceExpression::Smiling);
}

void PatientFace::Attach(Engine::SpriteRenderer* body) {
  _body = body;
  // Drops a wince still pending from the previous body; any negative value means none is running.
  _winceUntil = -1;
  if (body == nullptr) {
    _face = nullptr;
    _expression = FaceExpression::Asleep;
    return;
  }
  Engine::SceneObject& face = body->Owner().CreateChild("Face");
  const auto& picture = body->GetSprite();
  // Falls back to 9 units when the picture is missing or has no height. With 9 the face goes 9 *
  // (0.5 - 138/900) = 3.12 units above the centre.
  const float height = picture && picture->WorldSize().y > 0 ? picture->WorldSize().y : 9.0f;
  // In the body picture's own plane: up the picture from its centre to the face.
  face.GetTransform().SetLocalPosition({0, height * (0.5f - FACE_CENTRE_FROM_TOP), 0});
  auto& renderer = face.AddComponent<Engine::SpriteRenderer>();
  // One above the body's order, so the face is drawn over it.
  renderer.SetSortingOrder(body->SortingOrder() + 1);
  _face = &renderer;
  SetExpression(FaceExpression::Asleep);
}

const FaceSprites& PatientFace::SpritesFor(const Engine::SpriteRenderer& body) const {
  const auto& picture = body.GetSprite();
  const std::string name = picture ? picture->AssetPath() : std::string();
  // The whole asset path is searched, "dark" before "medium"; anything else, including a missing
  // picture, gets the light pair.
  if (name.find("dark") != std::string::npos) return _dark;
  if (name.find("medium") != std::string::npos) return _medium;
  return _light;
}

void PatientFace::SetExpression(FaceExpression expression) {
  _expression = expression;
  // Any newly set expression cancels a running wince, so a smile is not put back to sleep by an
  // old deadline.
  _winceUntil = -1;
  Show();
}

void PatientFace::Wince(float seconds) {
  SetExpression(FaceExpression::Wincing);
  // Has to follow SetExpression, which resets the deadline. A second wince before the first ends
  // restarts the time.
  _winceUntil = Engine::Time::UnscaledTime() + seconds;
}

void PatientFace::OnUpdate() {
  if (_winceUntil >= 0 && Engine::Time::UnscaledTime() >= _winceUntil) SetExpression(FaceExpression::Asleep);
}

void PatientFace::Show() {
  Engine::SpriteRenderer* face = _face.Get();
  const Engine::SpriteRenderer* body = _body.Get();
  if (face == nullptr || body == nullptr) return;
  const FaceSprites& sprites = SpritesFor(*body);
  // Stays null for Asleep: the body picture already shows the sleeping face, so the overlay is
  // switched off.
  std::shared_ptr<Engine::Sprite> picture;
  if (_expression == FaceExpression::Wincing) picture = sprites.Wincing;
  if (_expression == FaceExpression::Smiling) picture = sprites.Smiling;
  face->SetSprite(picture);
  face->Owner().SetActive(picture != nullptr);
}
