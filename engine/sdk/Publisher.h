#pragma once
// Publisher: the local stand-in for the publisher SDK that must report ready before the game
// scene loads, and that receives level-started and level-completed notifications.
//
// Initialize() reports ready on the next frame (at the start of it, in the Input phase): the
// ready listeners run once, in the order they were added. A listener added after ready runs at
// once, so a late subscriber never waits forever. Notifications are recorded (Notifications(),
// for tests) and written to the log. A real SDK plugs in behind it as an IPublisherBackend
// (SetBackend): it is initialised with the service and receives every notification; the
// stand-in's own ready timing stays, so the game flow does not change with the backend.
// The service belongs to its runtime (runtime.Service<Sdk::Publisher>()).

#include "engine/core/Runtime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Sdk {

enum class LevelType { Regular, Bonus };

struct LevelNotification {
  enum class Kind { Started, Completed } Type = Kind::Started;
  LevelType Level = LevelType::Regular;
  int Number = 0;
  std::optional<double> Value;
  std::string Data;
  bool operator==(const LevelNotification&) const = default;
};

class IPublisherBackend {
 public:
  virtual ~IPublisherBackend() = default;
  virtual void Initialize() = 0;
  virtual void LevelStarted(const LevelNotification& notification) = 0;
  virtual void LevelCompleted(const LevelNotification& notification) = 0;
};

class Publisher {
 public:
  explicit Publisher(Runtime& runtime);
  ~Publisher();
  Publisher(const Publisher&) = delete;
  Publisher& operator=(const Publisher&) = delete;

  void AddReadyListener(std::function<void()> listener);
  // Starts the SDK; ready follows on the next frame. A second call is ignored (logged).
  void Initialize();
  [[nodiscard]] bool IsInitialized() const { return _initialized; }
  [[nodiscard]] bool IsReady() const { return _ready; }

  // `number` is the one-based level number; `value` an optional score or similar; `data` free
  // text for the SDK. A non-finite value is rejected (error, nothing recorded).
  void LevelStarted(LevelType type, int number, std::optional<double> value = std::nullopt, std::string_view data = {});
  void LevelCompleted(LevelType type, int number, std::optional<double> value = std::nullopt,
                      std::string_view data = {});

  [[nodiscard]] const std::vector<LevelNotification>& Notifications() const { return _notifications; }
  void SetBackend(std::shared_ptr<IPublisherBackend> backend) { _backend = std::move(backend); }

 private:
  void Poll();
  void Notify(LevelNotification notification);

  Runtime& _runtime;
  PhaseHandlerId _pollHandler;
  std::vector<std::function<void()>> _readyListeners;
  std::shared_ptr<IPublisherBackend> _backend;
  std::vector<LevelNotification> _notifications;
  std::uint64_t _readyFrame = 0;
  bool _initialized = false;
  bool _ready = false;
};

}  // namespace Engine::Sdk
