/*
 * Reads animation clips from JSON, checks them, and writes their poses onto a scene object and its
 * descendants. LoadFile parses the text and passes it through FromJson to ReadOrThrow, which
 * builds the tracks or reports the first error. In playback, LocalTime folds a running time into
 * the clip, and Sample evaluates each track there and applies the value to its target. Evaluate
 * relies on the reader's guarantee that keys are in time order.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/IAnimatedProperties.h"
#include "engine/core/Component.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace Engine {

namespace {

// Carries a message from the nested readers to ReadOrThrow, which turns it into
// std::invalid_argument, so this type does not leave the file.
struct ClipError {
  std::string Text;
};

std::optional<TrackProperty> PropertyFromName(std::string_view name) {
  if (name == "position") return TrackProperty::Position;
  if (name == "rotation") return TrackProperty::Rotation;
  if (name == "scale") return TrackProperty::Scale;
  if (name == "active") return TrackProperty::Active;
  if (name == "color") return TrackProperty::Color;
  if (name == "float") return TrackProperty::Float;
  return std::nullopt;
}

std::optional<WrapMode> WrapFromName(std::string_view name) {
  if (name == "Once") return WrapMode::Once;
  if (name == "Loop") return WrapMode::Loop;
  if (name == "PingPong") return WrapMode::PingPong;
  if (name == "ClampForever") return WrapMode::ClampForever;
  return std::nullopt;
}

float Finite(const nlohmann::json& j, const std::string& where) {
  if (!j.is_number()) throw ClipError{where + " must be a number"};
  const auto v = j.get<float>();
  // Tested after the conversion to float, so a number too large for a float is refused as well.
  if (!std::isfinite(v)) throw ClipError{where + " must be finite"};
  return v;
}

// Packs each kind of value into a Vec4 so that all tracks share one key type: flags and floats use
// x alone, vectors use x, y and z, and colours use all four.
Vec4 ReadValue(const nlohmann::json& j, TrackProperty property, const std::string& where) {
  switch (property) {
    case TrackProperty::Active:
      if (j.is_boolean()) return Vec4(j.get<bool>() ? 1.0f : 0.0f, 0, 0, 0);
      // Numbers are reduced to exactly 0 or 1, so 0.7 is stored as on and 0.5 as off.
      return Vec4(Finite(j, where) > 0.5f ? 1.0f : 0.0f, 0, 0, 0);
    case TrackProperty::Float:
      return Vec4(Finite(j, where), 0, 0, 0);
    case TrackProperty::Color:
      if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw ClipError{where + " must be [r, g, b] or [r, g, b, a]"};
      // A colour given without alpha is opaque.
      return Vec4(Finite(j[0], where), Finite(j[1], where), Finite(j[2], where),
                  j.size() == 4 ? Finite(j[3], where) : 1.0f);
    case TrackProperty::Position:
    case TrackProperty::Rotation:
    case TrackProperty::Scale:
      if (!j.is_array() || j.size() != 3) throw ClipError{where + " must be [x, y, z]"};
      return Vec4(Finite(j[0], where), Finite(j[1], where), Finite(j[2], where), 0);
  }
  return Vec4(0);
}

}  // namespace

Vec4 AnimationTrack::Evaluate(float time) const {
  if (Keys.empty()) return Vec4(0);
  // Written as a negation so that a NaN time also takes the first value instead of reaching the
  // search.
  if (!(time > Keys.front().Time)) return Keys.front().Value;
  if (time >= Keys.back().Time) return Keys.back().Value;
  // Finds the first key later than the time. The two returns above ensure that it exists and has a
  // key before it. Where two inner keys share a time, the later one becomes the left end, which
  // gives a clean jump at that instant.
  auto next = std::upper_bound(Keys.begin(), Keys.end(), time, [](float t, const Keyframe& k) { return t < k.Time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  // Flags hold the earlier key's value until the next key; they are not blended.
  if (Property == TrackProperty::Active) return a.Value;
  const float span = b.Time - a.Time;
  const float k = span > 0 ? (time - a.Time) / span : 1.0f;
  // Between value 10 at 1 s and 20 at 3 s, a time of 1.5 gives k = 0.25 and the value 12.5.
  // Rotations are blended per angle in the same way, so going from 350 to 10 passes through 180.
  return a.Value + (b.Value - a.Value) * k;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, std::string_view source) {
  try {
    return ReadOrThrow(json);
  } catch (const std::invalid_argument& e) {
    Log::Error("Animation clip {}: {}", source, e.what());
    return nullptr;
  }
}

// Throws only std::invalid_argument for bad content, whether found by the checks here or by the
// JSON library. The clip is returned only once everything has been read, so callers do not see a
// half-filled one.
std::shared_ptr<AnimationClip> AnimationClip::ReadOrThrow(const nlohmann::json& json) {
  auto clip = std::make_shared<AnimationClip>();
  try {
    if (!json.is_object()) throw ClipError{"a clip must be a JSON object"};
    float lastKey = 0;
    if (json.contains("tracks")) {
      const auto& tracks = json["tracks"];
      if (!tracks.is_array()) throw ClipError{"\"tracks\" must be a list"};
      for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::string where = "track " + std::to_string(i);
        const auto& tj = tracks[i];
        if (!tj.is_object()) throw ClipError{where + " must be an object"};
        AnimationTrack track;
        if (tj.contains("path")) {
          if (!tj["path"].is_string()) throw ClipError{where + ": \"path\" must be a string"};
          track.Path = tj["path"].get<std::string>();
        }
        if (!tj.contains("property") || !tj["property"].is_string())
          throw ClipError{where + ": \"property\" is missing"};
        const auto property = PropertyFromName(tj["property"].get<std::string>());
        if (!property) throw ClipError{where + ": unknown property \"" + tj["property"].get<std::string>() + "\""};
        track.Property = *property;
        if (tj.contains("name")) {
          if (!tj["name"].is_string()) throw ClipError{where + ": \"name\" must be a string"};
          track.Name = tj["name"].get<std::string>();
        }
        // Float tracks have no default name, while colour tracks fall back to one below.
        if (track.Property == TrackProperty::Float && track.Name.empty())
          throw ClipError{where + ": a float track needs a \"name\""};
        if (track.Property == TrackProperty::Color && track.Name.empty()) track.Name = "_Color";
        if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
          throw ClipError{where + ": \"keys\" must be a non-empty list"};
        for (std::size_t k = 0; k < tj["keys"].size(); ++k) {
          const std::string kwhere = where + " key " + std::to_string(k);
          const auto& kj = tj["keys"][k];
          if (!kj.is_object() || !kj.contains("time") || !kj.contains("value"))
            throw ClipError{kwhere + " needs \"time\" and \"value\""};
          Keyframe key{Finite(kj["time"], kwhere + " time"), ReadValue(kj["value"], track.Property, kwhere + " value")};
          if (key.Time < 0) throw ClipError{kwhere + " time must not be negative"};
          // Equal times are allowed and make a step; going backwards is refused because Evaluate
          // searches the keys as a sorted list.
          if (!track.Keys.empty() && key.Time < track.Keys.back().Time)
            throw ClipError{kwhere + " comes before the key it follows"};
          track.Keys.push_back(key);
        }
        lastKey = std::max(lastKey, track.Keys.back().Time);
        clip->Tracks.push_back(std::move(track));
      }
    }
    // Without an authored length, the clip ends at the latest key of any track. An authored length
    // may be longer, which holds the last values, or shorter, which leaves the later keys
    // unreached.
    clip->Length = lastKey;
    if (json.contains("length")) {
      clip->Length = Finite(json["length"], "\"length\"");
      if (clip->Length < 0) throw ClipError{"\"length\" must not be negative"};
    }
    if (json.contains("wrapMode")) {
      const auto& w = json["wrapMode"];
      const auto wrap = w.is_string() ? WrapFromName(w.get<std::string>()) : std::nullopt;
      if (!wrap) throw ClipError{"\"wrapMode\" must be Once, Loop, PingPong or ClampForever"};
      clip->Wrap = *wrap;
    }
    std::string name;
    if (json.contains("name")) {
      if (!json["name"].is_string()) throw ClipError{"\"name\" must be a string"};
      name = json["name"].get<std::string>();
    }
    // The path stays empty here because the document does not know its file; LoadFile sets both
    // path and name afterwards.
    clip->SetAssetIdentity("", name);
  } catch (const ClipError& e) {
    throw std::invalid_argument(e.Text);
  } catch (const nlohmann::json::exception& e) {
    throw std::invalid_argument(e.what());
  }
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFile(const std::string& path) {
  const auto text = Files::ReadAll(path);
  if (!text) {
    Log::Error("Animation clip {}: cannot read the file", path);
    return nullptr;
  }
  // Exceptions are turned off for parsing, so broken text comes back as a discarded value and is
  // logged below.
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    Log::Error("Animation clip {}: not valid JSON", path);
    return nullptr;
  }
  auto clip = FromJson(json, path);
  // FromJson has already logged the reason.
  if (!clip) return nullptr;
  std::string name = clip->AssetName();
  if (name.empty()) {
    const auto slash = path.find_last_of("/\\");
    name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Cuts at the first dot, so "clips/walk.anim.json" gives the name "walk".
    name = name.substr(0, name.find('.'));
  }
  clip->SetAssetIdentity(path, name);
  return clip;
}

// Maps any playback time to a time from 0 to Length. A clip of length 0 or a time that is not
// finite gives 0, which also keeps fmod from dividing by zero.
float AnimationClip::LocalTime(float time, WrapMode wrap) const {
  if (!(Length > 0) || !std::isfinite(time)) return 0;
  switch (wrap) {
    case WrapMode::Once:
    case WrapMode::ClampForever:
      return std::clamp(time, 0.0f, Length);
    case WrapMode::Loop: {
      float t = std::fmod(time, Length);
      // fmod keeps the sign of the time, so backward play needs the shift: with length 2, -0.5
      // becomes 1.5. A time of exactly 2 becomes 0, the start of the next round.
      return t < 0 ? t + Length : t;
    }
    case WrapMode::PingPong: {
      // One round is there and back, twice the length. With length 2, a time of 3 is on the way
      // back and gives 4 - 3 = 1; a time of -1 first becomes 3 and gives 1 too.
      float t = std::fmod(time, 2 * Length);
      if (t < 0) t += 2 * Length;
      return t <= Length ? t : 2 * Length - t;
    }
  }
  return 0;
}

void AnimationClip::Sample(SceneObject& root, float localTime) const {
  for (const AnimationTrack& track : Tracks) {
    // An empty path means the root itself. Targets are looked up again at every sample, and a
    // track whose target is missing or destroyed is skipped without a message, so the other tracks
    // still play.
    SceneObject* target = track.Path.empty() ? &root : root.Find(track.Path);
    if (target == nullptr || target->IsDestroyed()) continue;
    const Vec4 v = track.Evaluate(localTime);
    Transform& t = target->GetTransform();
    switch (track.Property) {
      case TrackProperty::Position:
        t.SetLocalPosition(Vec3(v));
        break;
      case TrackProperty::Rotation:
        t.SetLocalEulerAngles(Vec3(v));
        break;
      case TrackProperty::Scale:
        t.SetLocalScale(Vec3(v));
        break;
      case TrackProperty::Active: {
        const bool active = v.x > 0.5f;
        // SetActive is called only on a change, not on every sampled frame.
        if (target->ActiveSelf() != active) target->SetActive(active);
        break;
      }
      case TrackProperty::Color:
      case TrackProperty::Float:
        // The value is offered to each live component that implements IAnimatedProperties, so
        // several on one object can react to the same track. The results are ignored, so a name
        // that a component does not accept raises no error here.
        for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
          Component& c = target->GetComponentAt(i);
          if (c.IsDestroyed()) continue;
          auto* p = dynamic_cast<IAnimatedProperties*>(&c);
          if (p == nullptr) continue;
          if (track.Property == TrackProperty::Color) {
            (void)p->SetAnimatedColor(track.Name, Color{v.x, v.y, v.z, v.w});
          } else {
            (void)p->SetAnimatedFloat(track.Name, v.x);
          }
        }
        break;
    }
  }
}

}  // namespace Engine
