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
  // True from the start of the first frame after the request (set by the device at the start of
  // each frame; the copy is finished there if the copying thread has not), whatever the threads'
  // timing, so a run with the same input sees its results in the same frames. Only the test latch
  // ComputeDevice::HoldCopies makes it later. Main thread only.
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
  // The copy (null for a request that failed at once), and the buffer it copies until it is done.
  std::shared_ptr<PendingRead> _read;
  std::shared_ptr<BufferStorage> _storage;
  std::string _error;
  std::uint64_t _readyFrame = 0;
  bool _done = false;
};

}  // namespace Engine::Compute
