/*
 * Keeps a buffer's integers in a shared storage block and makes each read-back see the contents
 * from the time of its request. AddRead queues a pending copy, and BeforeWrite settles the queued
 * copies before the elements change. CopyInto may run on two threads for one read-back, and an
 * atomic exchange picks the single result that is published. ComputeBuffer is the owning handle on
 * the storage and rejects bad sizes with a logged error.
 */
#include "engine/compute/ComputeBuffer.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine::Compute {

BufferStorage::BufferStorage(int count)
    : Data(new std::atomic<std::int32_t>[static_cast<std::size_t>(count)]), Count(count) {
  for (int i = 0; i < count; ++i) Data[i].store(0, std::memory_order_relaxed);
}

void BufferStorage::CopyInto(PendingRead& read) const {
  // Only a shortcut that saves a useless copy; the exchange below decides the winner.
  if (read.Taken.load(std::memory_order_acquire)) return;
  std::vector<std::int32_t> copy(static_cast<std::size_t>(Count));
  for (int i = 0; i < Count; ++i) copy[static_cast<std::size_t>(i)] = Data[i].load(std::memory_order_relaxed);
  // Only the thread that flips Taken from false touches read.Data, so it has a single writer.
  // Ready is stored after the move, so a thread that acquires Ready as true sees the whole vector.
  if (read.Taken.exchange(true, std::memory_order_acq_rel)) return;  // another copy won
  read.Data = std::move(copy);
  read.Ready.store(true, std::memory_order_release);
}

void BufferStorage::AddRead(std::shared_ptr<PendingRead> read) {
  std::lock_guard lock(_mutex);
  // Copies already published need no protection from writers any more.
  std::erase_if(_reads, [](const std::shared_ptr<PendingRead>& r) { return r->Taken.load(std::memory_order_acquire); });
  _reads.push_back(std::move(read));
  _readCount.store(static_cast<int>(_reads.size()), std::memory_order_release);
}

void BufferStorage::BeforeWrite() {
  // Without pending read-backs a write costs one atomic load and no lock.
  if (_readCount.load(std::memory_order_acquire) == 0) return;
  std::lock_guard lock(_mutex);
  for (const auto& read : _reads) CopyInto(*read);
  // Every copy is taken now; one still finishing on the copying thread only sets Ready.
  _reads.clear();
  _readCount.store(0, std::memory_order_release);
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
  // Must precede the first store, or a queued read-back would pick up the new values.
  _storage->BeforeWrite();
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

void ComputeBuffer::Release() {
  // Drops this handle's reference only; a queued copy or a running dispatch that holds the storage
  // keeps the elements alive until it finishes.
  _storage.reset();
}

}  // namespace Engine::Compute
