#include "app/GestureQuery.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "game/flow/FlowManager.h"
#include "game/save/GameSaver.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace App {

namespace {

bool HasArea(const CanvasView& view) {
  return view.Window.x > 0 && view.Window.y > 0 && view.Css.x > 0 && view.Css.y > 0;
}

nlohmann::json Point(Engine::Vec2 p) {
  return nlohmann::json::array({p.x, p.y});
}

}  // namespace

Engine::Vec2 ToCss(const CanvasView& view, Engine::Vec2 window) {
  if (!HasArea(view)) return {window.x, view.Window.y - window.y};
  return {window.x * view.Css.x / view.Window.x, (view.Window.y - window.y) * view.Css.y / view.Window.y};
}

std::string DescribeGesture(const Autoplay::Gesture& gesture, const CanvasView& view,
                            const std::optional<LevelState>& level) {
  using Autoplay::GestureKind;
  nlohmann::json out;
  out["kind"] = Autoplay::NameOf(gesture.Kind);
  out["reason"] = Autoplay::NameOf(gesture.Reason);
  const bool operationGesture = gesture.Kind == GestureKind::Stroke || gesture.Kind == GestureKind::Hold ||
                                gesture.Kind == GestureKind::Unsupported;
  if (gesture.Kind != GestureKind::Wait && gesture.Kind != GestureKind::Unsupported) {
    out["from"] = Point(ToCss(view, gesture.From));
    out["to"] = Point(ToCss(view, gesture.To));
  }
  if (operationGesture) {
    // Along either axis: the smaller scale, so a step of this size never exceeds the cap.
    const float scale = HasArea(view) ? std::min(view.Css.x / view.Window.x, view.Css.y / view.Window.y) : 1.0f;
    out["stepCap"] = gesture.StepCap * scale;
    out["progress"] = gesture.Progress;
    out["operation"] = std::string(gesture.OperationType);
    out["object"] = std::string(gesture.ObjectName);
  }
  out["level"] = level ? nlohmann::json(level->LevelIndex) : nlohmann::json();
  out["levelComplete"] = level ? nlohmann::json(level->Complete) : nlohmann::json();
  // Names come from authored scenes: never let a stray byte make the answer throw.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string NextGestureJson(const CanvasView& view) {
  if (!Engine::Runtime::HasCurrent()) return "null";
  // One planner for the page's questions, so it remembers between them what a person would (how
  // long a tutorial window has been up, where a routine is in its pattern).
  const Autoplay::Gesture gesture = Engine::Runtime::Current().Service<Autoplay::GesturePlanner>().Next();
  std::optional<LevelState> level;
  // The game scene has read the save by the time its flow manager exists.
  if (const FlowManager* flow = Engine::SceneManager::FindFirst<FlowManager>())
    level =
        LevelState{GameSaver::Of(Engine::Runtime::Current()).Save().LevelProgress.LevelIndex, flow->IsLevelComplete()};
  return DescribeGesture(gesture, view, level);
}

}  // namespace App
