#pragma once
// An asynchronous read-back of a ComputeBuffer (see Compute.h and ComputeDevice::RequestReadback).

#include "engine/compute/ComputeBuffer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine::Compute {

class ReadbackRequest {
 public:
  // True from the first frame after the request in which the copy has finished (updated once per
  // frame, at the start of the frame, by the device). Main thread only.
  [[nodiscard]] bool Done() const { return _done; }
  // True when the request completed without data (Error() says why).
  [[nodiscard]] bool HasError() const { return _done && !_error.empty(); }
  [[nodiscard]] const std::string& Error() const { return _error; }
  // The elements as they were when the request was made; empty until done, and on error.
  [[nodiscard]] std::span<const std::int32_t> GetData() const {
    if (!_done || !_error.empty() || !_read) return {};
    return _read->Data;
  }

 private:
  friend class ComputeDevice;
  // The copy (null for a request that failed at once).
  std::shared_ptr<PendingRead> _read;
  std::string _error;
  std::uint64_t _readyFrame = 0;
  bool _done = false;
};

}  // namespace Engine::Compute
