#pragma once
// A buffer of 32-bit integers that compute kernels read and write (see Compute.h).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

namespace Engine::Compute {

// The elements and the count of read-backs still copying them. Shared by the buffer and its
// in-flight read-backs, so a released buffer never leaves a copy reading freed memory.
struct BufferStorage {
  explicit BufferStorage(int count);
  std::unique_ptr<std::atomic<std::int32_t>[]> Data;
  int Count = 0;

  // Writers wait here until read-backs requested earlier have taken their copy: the read-back
  // sees the buffer as it was when it was requested, as a GPU command queue would order it.
  void BeginRead();
  void EndRead();
  void WaitForReads();

 private:
  std::mutex _mutex;
  std::condition_variable _readsDone;
  int _pendingReads = 0;
};

// What a kernel sees of a bound buffer. Out-of-range loads give 0 and out-of-range stores and
// adds are dropped, the way GPU structured buffers behave.
class BufferAccess {
 public:
  BufferAccess() = default;
  explicit BufferAccess(BufferStorage* storage) : _storage(storage) {}
  [[nodiscard]] int Count() const { return _storage ? _storage->Count : 0; }
  [[nodiscard]] std::int32_t Load(int index) const {
    return InRange(index) ? _storage->Data[index].load(std::memory_order_relaxed) : 0;
  }
  void Store(int index, std::int32_t value) const {
    if (InRange(index)) _storage->Data[index].store(value, std::memory_order_relaxed);
  }
  // Adds atomically and returns the previous value; the only safe way for several thread groups
  // to write the same element.
  std::int32_t AtomicAdd(int index, std::int32_t value) const {
    return InRange(index) ? _storage->Data[index].fetch_add(value, std::memory_order_relaxed) : 0;
  }

 private:
  [[nodiscard]] bool InRange(int index) const { return _storage && index >= 0 && index < _storage->Count; }
  BufferStorage* _storage = nullptr;
};

class ComputeBuffer {
 public:
  static constexpr int MAX_COUNT = 1 << 26;

  // `count` elements of `stride` bytes, all 0. Only a stride of 4 (32-bit integers) exists; a
  // count outside [1, MAX_COUNT] or another stride logs an error and gives an invalid buffer.
  explicit ComputeBuffer(int count, int stride = 4);
  ComputeBuffer(ComputeBuffer&&) noexcept = default;
  ComputeBuffer& operator=(ComputeBuffer&&) noexcept = default;
  ComputeBuffer(const ComputeBuffer&) = delete;
  ComputeBuffer& operator=(const ComputeBuffer&) = delete;

  [[nodiscard]] bool IsValid() const { return _storage != nullptr; }
  [[nodiscard]] int Count() const { return _storage ? _storage->Count : 0; }
  [[nodiscard]] static constexpr int Stride() { return 4; }

  // Uploads data.size() elements from the start of the buffer; more elements than Count is
  // rejected (error logged, buffer unchanged).
  void SetData(std::span<const std::int32_t> data);
  // Downloads min(out.size(), Count) elements from the start; the rest of `out` is untouched.
  void GetData(std::span<std::int32_t> out) const;
  // Frees the elements; bindings to it fail at the next dispatch. Read-backs in flight still
  // complete with the data they were asked for.
  void Release();

  [[nodiscard]] const std::shared_ptr<BufferStorage>& Storage() const { return _storage; }

 private:
  std::shared_ptr<BufferStorage> _storage;
};

}  // namespace Engine::Compute
