#pragma once
// Animation: keyframed clips (data assets), the clip player component `Animation` with one
// playback state per clip, and the `Animator`, whose bool parameters choose the clip it plays.
//
// Ownership: clips are shared, immutable assets (one file, one object); players hold them by
// shared_ptr. Tracks address objects by a '/'-separated child path relative to the player's object
// ("" is the object itself) and are looked up at every sample, so a track whose object has gone
// simply does nothing. Position, rotation (local Euler degrees) and scale tracks write the local
// pose; an active track switches the object on and off (stepped, not interpolated); colour and
// float tracks go to every component of the object that implements IAnimatedProperties (renderers,
// UI graphics) under the track's property name.
//
// Players are advanced and sampled once per frame in FramePhase::Animation (AnimationSystem.h).
// Nothing here needs to be kept past a frame except the clips.
//
// Clip JSON (a `.clip.json` file):
//   { "name": "Incision", "length": 2, "wrapMode": "Once",
//     "tracks": [ { "path": "Cut", "property": "position",
//                   "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [1, 0, 0] } ] },
//                 { "path": "", "property": "active", "keys": [ { "time": 0, "value": true } ] },
//                 { "path": "Mesh", "property": "float", "name": "_Progress", "keys": [ ... ] } ] }
// "property" is one of position, rotation, scale, active, color, float; colour values have three or
// four numbers; "length" defaults to the last key's time; "wrapMode" to Once; "name" to the file's.
// Keys are linear between each other and hold their first and last values outside them.

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SceneObject;

// What a playback state does when its time runs past the clip's length.
enum class WrapMode : unsigned char {
  Once,          // stops at the end and holds the last pose
  Loop,          // starts over
  PingPong,      // runs back and forth
  ClampForever,  // holds the last pose and keeps playing
};

enum class TrackProperty : unsigned char { Position, Rotation, Scale, Active, Color, Float };

struct Keyframe {
  float Time = 0;
  Vec4 Value{0};
};

struct AnimationTrack {
  std::string Path;  // child path from the player's object; empty for the object itself
  TrackProperty Property = TrackProperty::Position;
  std::string Name;            // the property name of colour and float tracks
  std::vector<Keyframe> Keys;  // ascending time

  // The value at `time` (clip seconds): linear between keys, stepped for active tracks.
  [[nodiscard]] Vec4 Evaluate(float time) const;
};

class AnimationClip : public Asset {
 public:
  float Length = 0;  // seconds
  WrapMode Wrap = WrapMode::Once;
  std::vector<AnimationTrack> Tracks;

  // Reads a clip; on malformed data logs one error naming `source` and the field, returns null.
  [[nodiscard]] static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, std::string_view source);
  // The same, throwing std::invalid_argument with the reason instead of logging (for readers
  // that report errors their own way, such as the asset cache).
  [[nodiscard]] static std::shared_ptr<AnimationClip> ReadOrThrow(const nlohmann::json& json);
  // Reads a clip file; the clip's name is the file name without folders and extensions unless the
  // file names it. Null (logged) when the file is missing or malformed.
  [[nodiscard]] static std::shared_ptr<AnimationClip> LoadFile(const std::string& path);

  // Clip-local time in [0, Length] for a playback time under `wrap`.
  [[nodiscard]] float LocalTime(float time, WrapMode wrap) const;
  // Writes every track at clip time `localTime` onto the objects under `root`.
  void Sample(SceneObject& root, float localTime) const;
};

}  // namespace Engine
