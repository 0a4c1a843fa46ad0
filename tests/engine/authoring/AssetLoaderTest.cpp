// Pictures, sounds and self-reading JSON assets referenced from authored fields.

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/authoring/AssetCache.h"
#include "engine/authoring/CoreTypes.h"
#include "engine/authoring/TypeRegistry.h"
#include "engine/core/Files.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

// A data asset with one field of every file-loaded kind.
struct MediaProbe : Asset {
  // In the JSON each of these is just a path; the field's type decides how the file is read, so
  // the same picture path can fill both Icon and Picture.
  std::shared_ptr<Sprite> Icon;
  std::shared_ptr<Texture> Picture;
  std::shared_ptr<AudioClip> Sound;
  std::shared_ptr<AnimationClip> Clip;
  std::shared_ptr<Material> Look;
  static void Describe(TypeBuilder<MediaProbe>& t) {
    // These names are the keys in the JSON and also appear in load errors, as in "field 'Icon'",
    // which the tests below look for.
    t.Field("Icon", &MediaProbe::Icon)
        .Field("Picture", &MediaProbe::Picture)
        .Field("Sound", &MediaProbe::Sound)
        .Field("Clip", &MediaProbe::Clip)
        .Field("Look", &MediaProbe::Look);
  }
};

// Returns a string because the fixture's Write takes one. The zero bytes inside survive, since
// everything is appended by length or byte by byte and not as a terminated string.
std::string MakeWav(int channels, int rate, int frames) {
  std::string b;
  auto put = [&](const char* s) { b.append(s, 4); };
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
  };
  // Two bytes per sample: 800 mono frames make 1600 bytes, and the RIFF size below becomes 1636.
  const auto data = static_cast<std::uint32_t>(frames * channels * 2);
  put("RIFF");
  u32(36 + data);
  put("WAVE");
  put("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  put("data");
  u32(data);
  b.append(data, '\0');
  return b;
}

// Width and height differ so that swapped sizes show, and the single fill colour lets any inner
// pixel be checked.
const char* const SVG =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="12"><rect width="24" height="12" fill="#ff0000"/></svg>)";

// Has no "length", so the clip's 2 seconds come from its last key. Its name differs from the
// file's, which shows which of the two wins.
const char* const CLIP = R"({"name": "Wave", "wrapMode": "Loop", "tracks": [
  {"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [1, 0, 0]}]}]})";

class AssetLoaderTest : public RuntimeTest {
 protected:
  AssetLoaderTest() {
    // This registry is shared by the whole program and outlives the fixture, so these calls run
    // again for every test. They have to bear repetition, and the probe is registered only when it
    // is not there yet.
    TypeRegistry& registry = TypeRegistry::Global();
    RegisterCoreTypes(registry);
    RegisterRenderTypes(registry);
    RegisterAudioTypes(registry);
    RegisterAnimTypes(registry);
    if (registry.Find<MediaProbe>() == nullptr) registry.Register<MediaProbe>("MediaProbe");
    // Points the runtime at the temporary folder instead of the project's assets. TearDown
    // destroys the runtime before the fixture's members go, so the folder outlives it.
    runtime->AssetsRoot = dir.Path();

    Texture picture(4, 2, Color::Hex(0x3366cc));
    // One corner differs from the rest, so a picture that was flipped or mirrored on the way
    // through the file would be noticed.
    picture.SetPixel(0, 0, Color::Hex(0xff0000));
    Files::CreateDirectories(Files::Join(dir.Path(), "art"));
    // EXPECT and not ASSERT, because a failed ASSERT returns from the function in a way a
    // constructor does not allow.
    EXPECT_TRUE(picture.SavePng(Files::Join(dir.Path(), "art/blue.png")));
    Write("art/red.svg", SVG);
    // The broken files have the right extension but unusable contents, so they reach the reader
    // and fail there, not at the choice of loader.
    Write("art/broken.png", "this is not a picture");
    Write("audio/tap.wav", MakeWav(1, 8000, 800));
    Write("audio/broken.wav", "RIFF....WAVEnope");
    Write("anim/wave.clip.json", CLIP);
    Write("anim/plain.clip.json", R"({"tracks": []})");
    Write("anim/backwards.clip.json", R"({"tracks": [{"property": "scale",
      "keys": [{"time": 1, "value": [1, 1, 1]}, {"time": 0, "value": [2, 2, 2]}]}]})");
  }

  void Write(const std::string& path, const std::string& text) {
    // A failed ASSERT leaves only this function; the calling test is marked as failed but carries
    // on.
    ASSERT_TRUE(Files::WriteAtomic(Files::Join(dir.Path(), path), text));
  }
  AssetCache& Cache() { return runtime->Service<AssetCache>(); }

  TempDir dir;
};

TEST_F(AssetLoaderTest, AuthoredFieldsLoadPicturesSoundsAndClipsThroughTheirModules) {
  // "Look" is left out: a file need not give every field to load.
  Write("probe.json", R"({"type": "MediaProbe", "Icon": "art/blue.png", "Picture": "art/blue.png",
    "Sound": "audio/tap.wav", "Clip": "anim/wave.clip.json"})");
  auto probe = Cache().Load<MediaProbe>("probe.json");
  ASSERT_NE(probe, nullptr);

  // The picture is the library's: one file, one Texture and one Sprite, whoever asks.
  auto& library = runtime->Service<TextureLibrary>();
  ASSERT_NE(probe->Picture, nullptr);
  // Compares pointers, so an equal but separate copy would fail.
  EXPECT_EQ(probe->Picture, library.LoadTexture("art/blue.png"));
  EXPECT_EQ(probe->Icon, library.LoadSprite("art/blue.png"));
  EXPECT_EQ(probe->Icon->Texture, probe->Picture);
  EXPECT_EQ(probe->Picture->Width(), 4);
  EXPECT_EQ(probe->Picture->Height(), 2);
  EXPECT_EQ(probe->Picture->GetPixel(0, 0), Color::Hex(0xff0000));
  EXPECT_EQ(probe->Picture->AssetPath(), "art/blue.png");

  ASSERT_NE(probe->Sound, nullptr);
  EXPECT_EQ(probe->Sound->Channels(), 1);
  EXPECT_EQ(probe->Sound->SampleRate(), 8000);
  // 800 frames at 8000 per second.
  EXPECT_NEAR(probe->Sound->LengthSeconds(), 0.1, 1e-9);
  EXPECT_EQ(probe->Sound->AssetPath(), "audio/tap.wav");
  EXPECT_EQ(probe->Sound->AssetName(), "tap");

  ASSERT_NE(probe->Clip, nullptr);
  EXPECT_EQ(probe->Clip->Wrap, WrapMode::Loop);
  EXPECT_FLOAT_EQ(probe->Clip->Length, 2);
  ASSERT_EQ(probe->Clip->Tracks.size(), 1u);
  EXPECT_EQ(probe->Clip->AssetName(), "Wave");  // the clip's own name wins over the file's
  EXPECT_EQ(probe->Clip->AssetPath(), "anim/wave.clip.json");
}

TEST_F(AssetLoaderTest, OnePathIsOneObjectAcrossFilesAndDirectLoads) {
  Write(
      "a.json",
      R"({"type": "MediaProbe", "Picture": "art/red.svg", "Sound": "audio/tap.wav", "Clip": "anim/plain.clip.json"})");
  Write(
      "b.json",
      R"({"type": "MediaProbe", "Picture": "art/red.svg", "Sound": "audio/tap.wav", "Clip": "anim/plain.clip.json"})");
  auto a = Cache().Load<MediaProbe>("a.json");
  auto b = Cache().Load<MediaProbe>("b.json");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->Picture, b->Picture);
  EXPECT_EQ(a->Sound, b->Sound);
  EXPECT_EQ(a->Clip, b->Clip);
  // Asking the cache directly, after the file was already loaded through a field, must give that
  // same object and not read it again.
  EXPECT_EQ(a->Picture, Cache().Load<Texture>("art/red.svg"));
  EXPECT_EQ(a->Sound, Cache().Load<AudioClip>("audio/tap.wav"));
  EXPECT_EQ(a->Clip->AssetName(), "plain");  // no "name": the file name
  // SVG pictures come at their nominal size.
  EXPECT_EQ(a->Picture->Width(), 24);
  EXPECT_EQ(a->Picture->Height(), 12);
  // The middle of the 24 by 12 picture, well away from edges where drawing might blend colours.
  EXPECT_EQ(a->Picture->GetPixel(12, 6), Color::Hex(0xff0000));
}

TEST_F(AssetLoaderTest, ExtensionsMatchInAnyCaseAndOnlyAtTheEnd) {
  // A byte copy of the good picture, so only the capitals in the name are being tested.
  Write("art/LOUD.PNG", *Files::ReadAll(Files::Join(dir.Path(), "art/blue.png")));
  EXPECT_NE(Cache().Load<Texture>("art/LOUD.PNG"), nullptr);
  const TypeInfo* texture = TypeRegistry::Global().Find<Texture>();
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(texture->LoadsFile("a/b.Svg"));
  // In the refused names the extension is followed by another one, has no dot before it, or
  // belongs to a folder.
  EXPECT_FALSE(texture->LoadsFile("a/b.png.json"));
  EXPECT_FALSE(texture->LoadsFile("png"));
  EXPECT_FALSE(texture->LoadsFile("a.png/b"));
}

TEST_F(AssetLoaderTest, AMaterialFileReadsItsKindTextureAndNamedFloats) {
  // Unlike a picture, a material is read field by field from its own JSON, and its texture is
  // again a path into the assets folder. The entry in "_floats" is found through
  // Material::PROGRESS, so that constant and the name written here must agree.
  Write("looks/cut.material.json", R"({"type": "Material", "Kind": "Reveal", "Color": "#ff8800",
    "MainTexture": "art/blue.png", "MainTextureScale": [2, 1], "_floats": [{"Name": "_Progress", "Value": 0.25}]})");
  auto material = Cache().Load<Material>("looks/cut.material.json");
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->Kind, MaterialKind::Reveal);
  EXPECT_EQ(material->Color, Color::Hex(0xff8800));
  EXPECT_EQ(material->MainTexture, runtime->Service<TextureLibrary>().LoadTexture("art/blue.png"));
  EXPECT_EQ(material->MainTextureScale, Vec2(2, 1));
  EXPECT_FLOAT_EQ(material->GetFloat(Material::PROGRESS), 0.25f);
}

// Each bad reference fails the file that names it, with the field in the message, and nothing
// of that file is cached.
TEST_F(AssetLoaderTest, UnreadableFilesFailTheReferringAssetNamingTheField) {
  struct Case {
    const char* Json;
    const char* Expected;
  };
  // The causes differ: absent files, unreadable contents, a clip whose keys run backwards, a path
  // that climbs out of the assets folder, and a sound given to a picture field. That last file is
  // sound in itself; only the field's type rules it out.
  const Case cases[] = {
      {R"({"type": "MediaProbe", "Picture": "art/missing.png"})", "field 'Picture'"},
      {R"({"type": "MediaProbe", "Icon": "art/broken.png"})", "field 'Icon'"},
      {R"({"type": "MediaProbe", "Sound": "audio/broken.wav"})", "field 'Sound'"},
      {R"({"type": "MediaProbe", "Sound": "audio/missing.ogg"})", "file not found"},
      {R"({"type": "MediaProbe", "Clip": "anim/backwards.clip.json"})", "comes before the key it follows"},
      {R"({"type": "MediaProbe", "Clip": "anim/missing.clip.json"})", "field 'Clip'"},
      {R"({"type": "MediaProbe", "Picture": "../outside.png"})", "inside the assets folder"},
      {R"({"type": "MediaProbe", "Picture": "audio/tap.wav"})", "field 'Picture'"},
  };
  ExpectErrors();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Json);
    // Drops the lines of the previous case, which also name bad.json and could match by chance.
    log.Clear();
    // Every case reuses this path. That works only because a failed load leaves nothing cached;
    // otherwise a later case would get the earlier result.
    Write("bad.json", c.Json);
    EXPECT_EQ(Cache().Load<MediaProbe>("bad.json"), nullptr);
    EXPECT_FALSE(Cache().IsLoaded("bad.json"));
    bool named = false;
    // The file name and the expected text must stand in the same entry; spread over two lines they
    // would not tell the reader which file is at fault.
    for (const auto& entry : log.Entries)
      named = named ||
              (entry.Text.find("bad.json") != std::string::npos && entry.Text.find(c.Expected) != std::string::npos);
    EXPECT_TRUE(named) << "no log line names bad.json and '" << c.Expected << "'";
  }
}

// Uses no fixture, so there is no runtime and no texture library to ask; the cache has to read the
// picture itself and still share it between loads.
TEST(AssetLoaderWithoutRuntime, ACacheOfItsOwnReadsPicturesDirectlyAndKeepsOneObjectPerPath) {
  // No teardown checks the log here, so the test counts the errors itself at the end.
  LogCapture log;
  TypeRegistry& registry = TypeRegistry::Global();
  RegisterRenderTypes(registry);
  TempDir dir;
  Texture picture(3, 3, Color::White());
  Files::CreateDirectories(dir.Path());
  ASSERT_TRUE(picture.SavePng(Files::Join(dir.Path(), "white.png")));
  AssetCache cache(dir.Path(), registry);
  auto texture = cache.Load<Texture>("white.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 3);
  EXPECT_EQ(texture->AssetPath(), "white.png");
  EXPECT_EQ(cache.Load<Texture>("white.png"), texture);
  auto sprite = cache.Load<Sprite>("white.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->Texture->Width(), 3);
  // One path, two objects: the texture and the sprite. The repeated texture load added nothing, so
  // objects are kept per path and type.
  EXPECT_EQ(cache.FileAssetCount(), 2u);
  EXPECT_EQ(log.CountErrors(), 0u);
}

}  // namespace
}  // namespace Engine::Testing
