// The layout a game scene uses: a scene context listing the label installer, a camera, a label
// canvas, a target whose view comes from a template file, and a safe-area panel on a HUD canvas.
#include "engine/core/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWorldUIView.h"
#include "game/ui/SafeArea.h"
#include "tests/game/ui/ScreenFixture.h"

#include <filesystem>
#include <fstream>
#include <string>

using Engine::SceneObject;
using ScreenTesting::ScreenTest;
using namespace DarirUreDuvideder::WorldUI;

namespace {

// The camera stands 10 units above the origin and is turned 90 degrees about x, and the heart lies
// at the origin, so its label has to land in the middle of the screen. Moving either object
// changes the pixel the test expects.
const char* const WARD_SCENE = R"({"objects": [
  {"id": "context", "name": "Context", "components": [
    {"type": "Di.SceneContext", "_assetInstallers": ["installers/WorldUIInstaller.json"]}]},
  {"id": "cam", "name": "Main Camera", "tag": "MainCamera",
   "transform": {"position": [0, 10, 0], "rotation": [90, 0, 0]}, "components": [{"type": "Camera"}]},
  {"id": "labels", "name": "World Labels", "components": [
    {"type": "RectTransform"}, {"type": "Canvas", "_sortOrder": 1}, {"type": "CanvasScaler"},
    {"type": "WorldUIRenderer"}]},
  {"id": "heart", "name": "Heart", "transform": {"position": [0, 0, 0]}, "components": [
    {"type": "BaseWorldUITarget", "_viewTemplate": "prefabs/HeartLabel.json"}]},
  {"id": "hud", "name": "HUD", "components": [
    {"type": "RectTransform"}, {"type": "Canvas", "_sortOrder": 2}, {"type": "CanvasScaler"}]},
  {"id": "safe", "name": "Safe Area", "parent": "hud", "components": [
    {"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
    {"type": "SafeArea"}]}]})";

// Written to the path that the heart's "_viewTemplate" names; the two must stay the same. The text
// "Heart" is what the test later reads from the created view.
const char* const HEART_LABEL = R"({"objects": [
  {"id": "label", "name": "Heart Label", "components": [
    {"type": "RectTransform", "_sizeDelta": [220, 80]}, {"type": "BaseWorldUIView"},
    {"type": "Text", "_text": "Heart"}]}]})";

// Creates the missing folders first, because an output stream does not. The stream is a temporary,
// so the file is flushed and closed before the function returns.
void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// Copies the characters unchanged, white space included. A file that cannot be opened gives an
// empty string.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST_F(ScreenTest, AnAuthoredWardPlacesItsLabelAndFitsItsSafeArea) {
  Engine::Testing::TempDir assets;
  const std::filesystem::path root = assets.Path();
  Write(root / "scenes/Ward.json", WARD_SCENE);
  Write(root / "prefabs/HeartLabel.json", HEART_LABEL);
  // The installer file the game ships.
  Write(root / "installers/WorldUIInstaller.json", Read(SCRUBIN_SOURCE_DIR "/assets/installers/WorldUIInstaller.json"));
  runtime->AssetsRoot = assets.Path();
  Engine::InstallSceneLoader(*runtime);
  runtime->Screen.Width = 1080;
  runtime->Screen.Height = 1920;
  // Of the 1920 pixels of height 96 are lost at the top, which is 0.05 of the screen, so the
  // panel's upper anchor should come down from 1 to 0.95.
  Engine::Screen::SetSafeAreaInsets(0, 0, 0, 96);

  ASSERT_TRUE(runtime->LoadSceneNow("Ward"));
  Frames(1);

  Engine::Di::Container* sceneContainer = Engine::Di::ProjectContext::SceneContainerOf(ActiveScene());
  ASSERT_NE(sceneContainer, nullptr);
  auto labels = sceneContainer->Resolve<WorldUIContainer>("test");
  // Fatal on failure, since the next line takes element 0.
  ASSERT_EQ(labels->ViewList().size(), 1u);
  BaseWorldUIView& view = *labels->ViewList()[0].Get();
  // The view hangs under the canvas that carries the WorldUIRenderer, not under the heart it
  // labels.
  EXPECT_EQ(view.Owner().Parent(), ActiveScene().Find("World Labels"));
  EXPECT_EQ(view.GetComponent<Engine::Ui::Text>()->GetText(), "Heart");
  const Engine::Vec2 pixel = view.GetComponent<Engine::Ui::RectTransform>()->ScreenPosition();
  // Half of 1080 by 1920 is (540, 960), the point straight below the camera.
  EXPECT_NEAR(pixel.x, 540, 1e-3f);
  EXPECT_NEAR(pixel.y, 960, 1e-3f);

  auto* safe = ActiveScene().Find("HUD/Safe Area")->GetComponent<Engine::Ui::RectTransform>();
  EXPECT_NEAR(safe->AnchorMax().y, 0.95f, 1e-6f);
  EXPECT_NEAR(safe->AnchorMin().y, 0, 1e-6f);
}
