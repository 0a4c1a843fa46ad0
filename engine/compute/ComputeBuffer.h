#pragma once
// A buffer of 32-bit integers that compute kernels read and write (see Compute.h).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace Engine::Compute {

// One read-back's copy of a buffer. The copying thread and a writer of the buffer may both make
// the copy; the first to finish publishes it (Taken) and the other's is dropped. So a writer
// never waits for the copying thread: when it finds a copy not yet taken it makes it itself, and
// a copy still running elsewhere is then dropped, so what it reads while the writer writes does
// not matter (the elements are atomics: reading them while they change is defined, only torn).
struct PendingRead {
  std::vector<std::int32_t> Data;  // the published copy
  std::atomic<bool> Taken{false};  // some copy won
  std::atomic<bool> Ready{false};  // Data is complete (release: read it after an acquire)
};

// The elements and the read-backs not yet copied. Shared by the buffer and its in-flight
// read-backs, so a released buffer never leaves a copy reading freed memory.
struct BufferStorage {
  explicit BufferStorage(int count);
  std::unique_ptr<std::atomic<std::int32_t>[]> Data;
  int Count = 0;

  // Copies the elements into `read` and publishes the copy unless another copy won first.
  void CopyInto(PendingRead& read) const;
  // A read-back was requested: its copy is the elements as they are now.
  void AddRead(std::shared_ptr<PendingRead> read);
  // Called before the elements change: every read-back requested earlier gets its copy first
  // (made here, on the writer's thread, when the copying thread has not published it yet). Never
  // waits for another thread, so it is safe on the main thread at any time.
  void BeforeWrite();

 private:
  std::mutex _mutex;
  std::vector<std::shared_ptr<PendingRead>> _reads;
  std::atomic<int> _readCount{0};  // _reads.size(), for the writers' fast path
};

// Adds to buffer elements whose results nobody reads, summed per worker and applied once per
// range of groups: many groups adding to one counter would otherwise fight over its cache line on
// every add. Integer adds commute (and wrap), so the sums are the same at any thread count.
class DeferredAdds {
 public:
  void Add(BufferStorage* storage, int index, std::int32_t value) {
    for (Entry& e : _entries)
      if (e.Storage == storage && e.Index == index) {
        e.Sum += static_cast<std::uint32_t>(value);
        return;
      }
    _entries.push_back({storage, index, static_cast<std::uint32_t>(value)});
  }
  // Applies the sums (atomically: other workers flush into the same elements).
  void Flush() {
    for (const Entry& e : _entries)
      e.Storage->Data[e.Index].fetch_add(static_cast<std::int32_t>(e.Sum), std::memory_order_relaxed);
    _entries.clear();
  }

 private:
  struct Entry {
    BufferStorage* Storage;
    int Index;
    std::uint32_t Sum;
  };
  std::vector<Entry> _entries;
};

// What a kernel sees of a bound buffer. Out-of-range loads give 0 and out-of-range stores and
// adds are dropped, the way GPU structured buffers behave.
class BufferAccess {
 public:
  BufferAccess() = default;
  explicit BufferAccess(BufferStorage* storage, DeferredAdds* adds = nullptr) : _storage(storage), _adds(adds) {}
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
  // An atomic add whose previous value is not needed: the way to add to a counter that every
  // group adds to. The element holds the sum once the dispatch has returned (not before: other
  // groups of the same dispatch must not read it, as with every shared element).
  void Add(int index, std::int32_t value) const {
    if (!InRange(index)) return;
    if (_adds != nullptr) {
      _adds->Add(_storage, index, value);
    } else {
      _storage->Data[index].fetch_add(value, std::memory_order_relaxed);
    }
  }

 private:
  [[nodiscard]] bool InRange(int index) const { return _storage && index >= 0 && index < _storage->Count; }
  BufferStorage* _storage = nullptr;
  DeferredAdds* _adds = nullptr;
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
