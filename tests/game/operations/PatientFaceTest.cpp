/*
 * Checks how a patient's face follows the operation around it, on a small inline scene run frame
 * by frame. The fixture gives the face a level hub and one frame; a test then drives it directly,
 * through Attach, Wince and SetExpression, or by raising level and operation events. The outcome
 * is read as one string: the path of the face picture shown, or "asleep" when there is none.
 */
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameTypes.h"
#include "game/level/LevelNotifier.h"
#include "game/operations/views/PatientFace.h"
#include "tests/common/InlineScene.h"
#include "tests/common/TestRuntime.h"
#include "tests/game/operations/OperationTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A sleeping patient of the medium tone, a decoy sprite before it, and the face.
constexpr const char* FACE_SCENE = R"({
  "objects": [
    {"id": "table", "name": "Table", "components": [{"type": "SpriteRenderer", "_sprite": "art/patient/table.svg", "_sortingOrder": -10}]},
    {"id": "patient", "name": "Patient"},
    {"id": "body", "name": "Body", "parent": "patient",
     "components": [{"type": "SpriteRenderer", "_sprite": "art/patient/body-medium.svg", "_sortingOrder": -5}]},
    {"id": "face", "name": "Patient Face", "components": [{"type": "PatientFace",
      "_light": {"Wincing": "art/patient/face-light-wincing.svg", "Smiling": "art/patient/face-light-smiling.svg"},
      "_medium": {"Wincing": "art/patient/face-medium-wincing.svg", "Smiling": "art/patient/face-medium-smiling.svg"},
      "_dark": {"Wincing": "art/patient/face-dark-wincing.svg", "Smiling": "art/patient/face-dark-smiling.svg"}}]}
  ]
})";

class PatientFaceTest : public Engine::Testing::RuntimeTest {
 protected:
  PatientFaceTest() {
    // The scene text names its components by type, so the types are registered before it is
    // loaded.
    RegisterGameAndEngineTypes();
    EXPECT_TRUE(Engine::Testing::LoadInlineScene(*runtime, FACE_SCENE, "face-test"));
    face = ActiveScene().Find("Patient Face")->GetComponent<PatientFace>();
    face->Construct(hub);  // the game scene's container does this
    Frames(1);             // it listens to the level from its first frame
  }
  std::string Shown() const {
    // No renderer, an inactive one and one without a picture all read as "asleep", so that word
    // alone does not prove that a face was attached; FaceRenderer() is checked separately where it
    // matters.
    const Engine::SpriteRenderer* renderer = face->FaceRenderer();
    if (renderer == nullptr || !renderer->Owner().ActiveInHierarchy() || !renderer->GetSprite()) return "asleep";
    return renderer->GetSprite()->AssetPath();
  }

  std::shared_ptr<LevelNotifier> hub = std::make_shared<LevelNotifier>();
  PatientFace* face = nullptr;
};

TEST_F(PatientFaceTest, ThePatientSleepsWincesAndWakesSmilingInTheirOwnSkinTone) {
  face->Attach(ActiveScene().Find("Patient/Body")->GetComponent<Engine::SpriteRenderer>());
  ASSERT_NE(face->FaceRenderer(), nullptr);
  EXPECT_EQ(face->FaceRenderer()->SortingOrder(), -4) << "over the body";
  EXPECT_EQ(Shown(), "asleep") << "the body picture's own face";

  // Half a second is 30 frames at 60 a second: after 20 frames (0.33 s) the wince must still hold,
  // after 40 it must be over.
  face->Wince(0.5f);
  EXPECT_EQ(Shown(), "art/patient/face-medium-wincing.svg");
  Frames(20);
  EXPECT_EQ(face->Expression(), FaceExpression::Wincing);
  Frames(20);  // 0.67 s
  EXPECT_EQ(Shown(), "asleep") << "back to sleep after the wince";

  // The smile replaces the wince while its time is still running; 60 frames go well past the
  // wince's 30, so an end that still reset the face would show here.
  face->Wince(0.5f);
  face->SetExpression(FaceExpression::Smiling);
  Frames(60);
  EXPECT_EQ(Shown(), "art/patient/face-medium-smiling.svg") << "a later expression is not undone by the wince's end";
}

TEST_F(PatientFaceTest, EachLevelFindsItsPatientAndTheEndOfTheLevelWakesThem) {
  hub->OnLevelStart.Raise();
  ASSERT_NE(face->FaceRenderer(), nullptr) << "the body is found past the table's picture";
  EXPECT_EQ(&face->FaceRenderer()->Owner().GetTransform().Parent()->Owner(), ActiveScene().Find("Patient/Body"));
  EXPECT_GT(face->FaceRenderer()->Owner().GetTransform().LocalPosition().y, 0) << "up on the head";
  EXPECT_EQ(Shown(), "asleep");
  hub->OnLevelComplete.Raise();
  EXPECT_EQ(Shown(), "art/patient/face-medium-smiling.svg");

  // The next patient is a limb: no body, no face, and nothing to change.
  Engine::SceneObject::Destroy(ActiveScene().Find("Patient"));
  // One frame lets the destruction go through before the next level start looks for a body.
  Frames(1);
  hub->OnLevelStart.Raise();
  EXPECT_EQ(face->FaceRenderer(), nullptr);
  hub->OnLevelComplete.Raise();
  face->Wince(1);
  Frames(70);
  EXPECT_EQ(Shown(), "asleep");
}

TEST_F(PatientFaceTest, ASlipOfTheRunningOperationMakesThePatientWince) {
  hub->OnLevelStart.Raise();
  auto& op = ActiveScene().CreateObject("Cut").AddComponent<GameTesting::TestOperation>();
  op.onSlip.Raise(op);
  EXPECT_EQ(Shown(), "asleep") << "not yet running: nobody listens";
  hub->OnOperationStarted.Raise(op);
  op.onSlip.Raise(op);
  EXPECT_EQ(Shown(), "art/patient/face-medium-wincing.svg");
  // Five frames more than the wince lasts, so cutting the frame count to a whole number cannot
  // make the check come too early.
  Frames(static_cast<int>(PatientFace::WINCE_SECONDS * 60) + 5);
  EXPECT_EQ(Shown(), "asleep");
  hub->OnOperationCompleted.Raise(op);
  op.onSlip.Raise(op);
  EXPECT_EQ(Shown(), "asleep") << "a completed operation no longer reaches the face";
}

}  // namespace
