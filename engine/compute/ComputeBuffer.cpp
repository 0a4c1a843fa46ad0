#include "engine/compute/ComputeBuffer.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine::Compute {

BufferStorage::BufferStorage(int count) : Data(new std::atomic<std::int32_t>[static_cast<std::size_t>(count)]), Count(count) {
  for (int i = 0; i < count; ++i) Data[i].store(0, std::memory_order_relaxed);
}

void BufferStorage::BeginRead() {
  std::lock_guard lock(_mutex);
  ++_pendingReads;
}

void BufferStorage::EndRead() {
  {
    std::lock_guard lock(_mutex);
    --_pendingReads;
  }
  _readsDone.notify_all();
}

void BufferStorage::WaitForReads() {
  std::unique_lock lock(_mutex);
  _readsDone.wait(lock, [this] { return _pendingReads == 0; });
}

ComputeBuffer::ComputeBuffer(int count, int stride) {
  if (stride != 4) {
    Log::Error("ComputeBuffer: stride {} is not supported (only 4-byte integers)", stride);
    return;
  }
  if (count < 1 || count > MAX_COUNT) {
    Log::Error("ComputeBuffer: count {} outside [1, {}]", count, MAX_COUNT);
    return;
  }
  _storage = std::make_shared<BufferStorage>(count);
}

void ComputeBuffer::SetData(std::span<const std::int32_t> data) {
  if (!_storage) {
    Log::Error("ComputeBuffer::SetData on a released or invalid buffer");
    return;
  }
  if (data.size() > static_cast<std::size_t>(_storage->Count)) {
    Log::Error("ComputeBuffer::SetData: {} elements do not fit in a buffer of {}", data.size(), _storage->Count);
    return;
  }
  _storage->WaitForReads();
  for (std::size_t i = 0; i < data.size(); ++i) _storage->Data[i].store(data[i], std::memory_order_relaxed);
}

void ComputeBuffer::GetData(std::span<std::int32_t> out) const {
  if (!_storage) {
    Log::Error("ComputeBuffer::GetData on a released or invalid buffer");
    return;
  }
  std::size_t n = std::min(out.size(), static_cast<std::size_t>(_storage->Count));
  for (std::size_t i = 0; i < n; ++i) out[i] = _storage->Data[i].load(std::memory_order_relaxed);
}

void ComputeBuffer::Release() { _storage.reset(); }

}  // namespace Engine::Compute
