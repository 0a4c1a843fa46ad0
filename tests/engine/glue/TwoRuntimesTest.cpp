// Components reach the runtime of their own scene, whichever runtime is current: two runtimes
// alive at once (tests, a preview next to the game) never see each other's components.

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine::Testing {
namespace {

class TwoRuntimesTest : public RuntimeTest {
 protected:
  // Built after the fixture's runtime, so it is the current one from now on.
  std::unique_ptr<Runtime> other = std::make_unique<Runtime>();
};

TEST_F(TwoRuntimesTest, ComponentsRegisterWithTheirOwnRuntimeWhileAnotherIsCurrent) {
  ASSERT_EQ(&Runtime::Current(), other.get());
  SceneObject& o = ActiveScene().CreateObject("Rig");
  Camera& camera = o.AddComponent<Camera>();
  o.AddComponent<SpriteRenderer>();
  o.AddComponent<ParticleForceField>();
  o.AddComponent<SphereCollider>();
  o.AddComponent<VirtualCamera>();

  RenderSystem* mine = runtime->FindService<RenderSystem>();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->MainCamera(), &camera);
  EXPECT_EQ(mine->RendererCount(), 1u);
  EXPECT_EQ(mine->ForceFields().size(), 1u);
  ASSERT_NE(runtime->FindService<PhysicsWorld>(), nullptr);
  EXPECT_EQ(runtime->FindService<PhysicsWorld>()->Colliders().size(), 1u);
  // Nothing leaked into the current runtime.
  EXPECT_EQ(other->FindService<RenderSystem>(), nullptr);
  EXPECT_EQ(other->FindService<PhysicsWorld>(), nullptr);
  EXPECT_EQ(other->FindService<CameraBrain>(), nullptr);
  Frames(1);  // the brain picks its live camera on its update
  EXPECT_EQ(CameraBrain::Of(*runtime).LiveCamera(), o.GetComponent<VirtualCamera>());
}

TEST_F(TwoRuntimesTest, ACameraDestroyedWhileAnotherRuntimeIsCurrentLeavesItsRuntimesList) {
  // Built while the fixture's runtime is current, destroyed while another one is.
  other.reset();
  SceneObject& o = ActiveScene().CreateObject("Camera");
  o.AddComponent<Camera>();
  SceneObject& sprite = ActiveScene().CreateObject("Sprite");
  sprite.AddComponent<SpriteRenderer>();
  sprite.AddComponent<ParticleForceField>();
  other = std::make_unique<Runtime>();
  SceneObject::Destroy(&o);
  SceneObject::Destroy(&sprite);
  // The next frame frees their memory and draws: a stale entry would be read after the free.
  Frames(2);
  RenderSystem& mine = runtime->Service<RenderSystem>();
  EXPECT_EQ(mine.MainCamera(), nullptr);
  EXPECT_EQ(mine.RendererCount(), 0u);
  EXPECT_TRUE(mine.ForceFields().empty());
}

TEST_F(TwoRuntimesTest, AnAudioSourcePlaysThroughItsOwnRuntime) {
  SceneObject& o = ActiveScene().CreateObject("Speaker");
  AudioSource& source = o.AddComponent<AudioSource>();
  // A 16-bit mono WAV of 100 silent frames.
  std::vector<std::uint8_t> wav;
  auto put = [&](const char* tag) { wav.insert(wav.end(), tag, tag + 4); };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    wav.push_back(static_cast<std::uint8_t>(v));
    wav.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  put("RIFF");
  u32(36 + 200);
  put("WAVE");
  put("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  put("data");
  u32(200);
  wav.resize(wav.size() + 200, 0);
  auto clip = AudioClip::FromBytes(std::move(wav), "tap");
  ASSERT_TRUE(clip);
  source.PlayOneShot(clip, 0.5f);
  EXPECT_EQ(runtime->Service<Audio>().RecordedPlays().size(), 1u);
  EXPECT_EQ(other->Service<Audio>().RecordedPlays().size(), 0u);
}

TEST_F(TwoRuntimesTest, ComponentsMovedOutOfEverySceneLeaveTheRegistriesTheyJoined) {
  other.reset();
  SceneObject& o = ActiveScene().CreateObject("Rig");
  o.AddComponent<Camera>();
  o.AddComponent<SpriteRenderer>();
  o.AddComponent<SphereCollider>();
  o.AddComponent<VirtualCamera>();
  o.AddComponent<Animator>();
  o.AddComponent<Ui::RectTransform>();
  o.AddComponent<Ui::Canvas>();
  Frames(1);
  RenderSystem& render = runtime->Service<RenderSystem>();
  ASSERT_EQ(render.RendererCount(), 1u);
  ASSERT_EQ(AnimationSystem::Of(*runtime).Count(), 1u);
  // Moved under a detached object: it leaves the scene (and deactivates) with no scene to ask.
  {
    auto holder = SceneObject::CreateDetached("Holder");
    o.SetParent(holder.get());
    EXPECT_FALSE(o.ActiveInHierarchy());
  }  // freed with its holder, outside any frame
  EXPECT_EQ(render.MainCamera(), nullptr);
  EXPECT_EQ(render.RendererCount(), 0u);
  EXPECT_TRUE(runtime->Service<PhysicsWorld>().Colliders().empty());
  EXPECT_EQ(AnimationSystem::Of(*runtime).Count(), 0u);
  std::vector<Ui::Canvas*> canvases;
  runtime->Service<Ui::UiSystem>().RootCanvases(canvases);
  EXPECT_TRUE(canvases.empty());
  Frames(2);  // every system walks its list: a stale entry would be read after the free
  EXPECT_EQ(CameraBrain::Of(*runtime).LiveCamera(), nullptr);
}

TEST_F(TwoRuntimesTest, AnObjectCannotMoveUnderAnObjectOfAnotherRuntime) {
  ExpectAssertions();
  SceneObject& mine = ActiveScene().CreateObject("Mine");
  SceneObject& theirs = other->ActiveScene().CreateObject("Theirs");
  mine.SetParent(&theirs);
  EXPECT_EQ(mine.Parent(), nullptr);
  EXPECT_EQ(mine.GetScene(), &ActiveScene());
  EXPECT_EQ(assertions.Failures.size(), 1u);
}

}  // namespace
}  // namespace Engine::Testing
