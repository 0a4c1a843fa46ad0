/*
 * Binds resources and values to the kernels of a named set and runs one kernel over a grid of
 * thread groups. Dispatch validates the counts, locks the bindings, prepares per-worker scratch
 * data, runs ranges of groups, then merges the written areas into the textures. The resolved
 * pointers, declared values and write records are members shared by those steps, so one shader
 * runs one dispatch at a time. Bindings are stored per kernel by slot, while values are shared by
 * all kernels of the shader.
 */
#include "engine/compute/ComputeShader.h"

#include "engine/compute/ComputeDevice.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine::Compute {

namespace {
// Groups of a GroupRuns kernel handed to one call: enough to make the call's cost vanish next to
// the pixels, few enough that the threads still get even shares.
constexpr std::uint32_t MAX_GROUP_RUN = 32;
}  // namespace

ComputeShader::ComputeShader(std::string kernelSet) : _kernelSet(std::move(kernelSet)) {
  Resolve();
}

void ComputeShader::OnLoaded() {
  Resolve();
}

// Looks the set up again and drops every buffer and texture binding, so both must be bound again
// afterwards. Values in _values are untouched. When the set is not found, _set stays null and
// CheckKernel turns later calls away.
void ComputeShader::Resolve() {
  _set = KernelRegistry::Global().Find(_kernelSet);
  _bindings.clear();
  if (!_set) {
    Log::Error("ComputeShader '{}': no kernel set named '{}' is registered", AssetPath(), _kernelSet);
    return;
  }
  _bindings.resize(_set->Kernels().size());
  for (std::size_t i = 0; i < _bindings.size(); ++i) {
    // Slot i of a binding list belongs to name i in the kernel's declaration; LockBindings and the
    // kernels rely on this shared order.
    _bindings[i].Buffers.resize(_set->Kernels()[i].Buffers.size());
    _bindings[i].Textures.resize(_set->Kernels()[i].Textures.size());
  }
}

int ComputeShader::FindKernel(std::string_view name) const {
  int index = _set ? _set->IndexOf(name) : -1;
  if (index < 0) Log::Error("ComputeShader '{}': kernel '{}' not found", _kernelSet, name);
  return index;
}

bool ComputeShader::HasKernel(std::string_view name) const {
  return _set && _set->IndexOf(name) >= 0;
}

bool ComputeShader::CheckKernel(int kernel, std::string_view operation) const {
  // _set is tested first because the size check dereferences it. Callers index Kernels() and
  // _bindings without further checks once this returns true.
  if (!_set || kernel < 0 || kernel >= static_cast<int>(_set->Kernels().size())) {
    Log::Error("ComputeShader '{}'::{}: kernel index {} is invalid", _kernelSet, operation, kernel);
    return false;
  }
  return true;
}

std::optional<UInt3> ComputeShader::GetKernelThreadGroupSizes(int kernel) const {
  if (!CheckKernel(kernel, "GetKernelThreadGroupSizes")) return std::nullopt;
  return _set->Kernels()[kernel].ThreadGroupSize;
}

void ComputeShader::SetBuffer(int kernel, std::string_view name, const ComputeBuffer& buffer) {
  if (!CheckKernel(kernel, "SetBuffer")) return;
  const KernelDefinition& k = _set->Kernels()[kernel];
  int slot = SlotOf(k.Buffers, name);
  if (slot < 0) {
    Log::Error("ComputeShader '{}'::SetBuffer: kernel '{}' has no buffer '{}'", _kernelSet, k.Name, name);
    return;
  }
  if (!buffer.IsValid()) {
    Log::Error("ComputeShader '{}'::SetBuffer: buffer '{}' is released or invalid", _kernelSet, name);
    return;
  }
  // Held weakly, so binding does not extend the buffer's life; after a Release the lock in
  // LockBindings fails and the dispatch is refused.
  _bindings[kernel].Buffers[slot] = buffer.Storage();
}

void ComputeShader::SetTexture(int kernel, std::string_view name, std::shared_ptr<ComputeTexture> texture) {
  if (!CheckKernel(kernel, "SetTexture")) return;
  const KernelDefinition& k = _set->Kernels()[kernel];
  int slot = SlotOf(k.Textures, name);
  if (slot < 0) {
    Log::Error("ComputeShader '{}'::SetTexture: kernel '{}' has no texture '{}'", _kernelSet, k.Name, name);
    return;
  }
  if (!texture) {
    Log::Error("ComputeShader '{}'::SetTexture: texture '{}' is null", _kernelSet, name);
    return;
  }
  // Held strongly, unlike a buffer, so the texture lives at least as long as it stays bound here.
  _bindings[kernel].Textures[slot] = std::move(texture);
}

// Names stay unique in _values: a repeated name replaces the value in place, even with one of
// another type. A name no kernel declares is accepted without an error.
void ComputeShader::SetValue(std::string_view name, ShaderValue value) {
  for (auto& v : _values)
    if (v.Name == name) {
      v.Value = value;
      return;
    }
  _values.push_back({std::string(name), value});
}

void ComputeShader::SetInt(std::string_view name, int value) {
  SetValue(name, value);
}

void ComputeShader::SetFloat(std::string_view name, float value) {
  // A rejected value leaves the previous one in force.
  if (!std::isfinite(value)) {
    Log::Error("ComputeShader '{}'::SetFloat('{}'): {} is not finite", _kernelSet, name, value);
    return;
  }
  SetValue(name, value);
}

void ComputeShader::SetVector(std::string_view name, Vec4 value) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z) || !std::isfinite(value.w)) {
    Log::Error("ComputeShader '{}'::SetVector('{}'): the vector is not finite", _kernelSet, name);
    return;
  }
  SetValue(name, value);
}

bool ComputeShader::Dispatch(int kernel, int groupsX, int groupsY, int groupsZ) {
  return Dispatch(ComputeDevice::ForCurrentRuntime(), kernel, groupsX, groupsY, groupsZ);
}

bool ComputeShader::Dispatch(ComputeDevice* device, int kernel, int groupsX, int groupsY, int groupsZ) {
  if (!CheckKernel(kernel, "Dispatch")) return false;
  const KernelDefinition& k = _set->Kernels()[kernel];
  // A nested dispatch would overwrite the pointer lists and write records that the outer one is
  // still using.
  if (_dispatching) {
    Log::Error("ComputeShader '{}'::Dispatch('{}'): called from inside a dispatch of the same shader; refused",
               _kernelSet, k.Name);
    return false;
  }
  if (!CheckGroupCounts(k, groupsX, groupsY, groupsZ)) return false;
  if (!LockBindings(kernel)) return false;
  const UInt3 groups{static_cast<std::uint32_t>(groupsX), static_cast<std::uint32_t>(groupsY),
                     static_cast<std::uint32_t>(groupsZ)};
  const int total = groupsX * groupsY * groupsZ;  // fits: CheckGroupCounts said so
  // An empty grid counts as success, but only after the bindings have been checked. The locks are
  // dropped here so that the shader does not keep a released buffer's elements alive.
  if (total == 0) {
    _lockedBuffers.clear();
    return true;
  }
  // Without a device everything runs as worker 0, so a single set of write records is enough.
  const int workers = device ? device->ThreadCount() : 1;
  PrepareRun(k, workers);

  // The destructor clears the flag even when a kernel throws on the path without a device, where
  // nothing here catches the exception; otherwise every later dispatch would be refused.
  struct Running {
    bool& Flag;
    explicit Running(bool& flag) : Flag(flag) { Flag = true; }
    ~Running() { Flag = false; }
  } running(_dispatching);
  auto runRange = [this, &k, groups](int worker, int begin, int end) { RunGroupRange(k, groups, worker, begin, end); };
  if (device) {
    device->ParallelForRanges(total, runRange);
  } else {
    runRange(0, 0, total);
  }
  // Runs once all ranges have returned, so no worker is still changing its bounds.
  MarkWrittenAreas(workers);
  _lockedBuffers.clear();
  return true;
}

bool ComputeShader::CheckGroupCounts(const KernelDefinition& k, int groupsX, int groupsY, int groupsZ) const {
  for (int n : {groupsX, groupsY, groupsZ}) {
    if (n < 0 || n > MAX_GROUPS) {
      Log::Error("ComputeShader '{}'::Dispatch('{}'): group counts {} x {} x {} outside [0, {}]", _kernelSet, k.Name,
                 groupsX, groupsY, groupsZ, MAX_GROUPS);
      return false;
    }
  }
  // The first factor is 64-bit, which makes the whole product 64-bit. In 32 bits a grid of 2048 x
  // 2048 x 1024, which is 4294967296 groups, would wrap to 0 and pass for an empty one.
  const std::int64_t total = std::int64_t{groupsX} * groupsY * groupsZ;
  if (total > std::numeric_limits<int>::max()) {
    Log::Error("ComputeShader '{}'::Dispatch('{}'): {} groups are too many", _kernelSet, k.Name, total);
    return false;
  }
  return true;
}

bool ComputeShader::LockBindings(int kernel) {
  const KernelDefinition& k = _set->Kernels()[kernel];
  KernelBindings& bound = _bindings[kernel];
  _lockedBuffers.clear();
  _bufferPointers.clear();
  _texturePointers.clear();
  for (std::size_t i = 0; i < k.Buffers.size(); ++i) {
    // The strong reference is kept in _lockedBuffers for the whole dispatch, so the raw pointers
    // given to kernels stay valid even if the owner releases the buffer meanwhile.
    std::shared_ptr<BufferStorage> storage = bound.Buffers[i].lock();
    if (!storage) {
      Log::Error("ComputeShader '{}'::Dispatch('{}'): buffer '{}' is not bound or was released", _kernelSet, k.Name,
                 k.Buffers[i]);
      _lockedBuffers.clear();
      return false;
    }
    // The raw pointer is taken before the move empties `storage`.
    _bufferPointers.push_back(storage.get());
    _lockedBuffers.push_back(std::move(storage));
  }
  for (std::size_t i = 0; i < k.Textures.size(); ++i) {
    if (!bound.Textures[i]) {
      Log::Error("ComputeShader '{}'::Dispatch('{}'): texture '{}' is not bound", _kernelSet, k.Name, k.Textures[i]);
      _lockedBuffers.clear();
      return false;
    }
    // No extra lock is needed: the binding itself owns the texture.
    _texturePointers.push_back(bound.Textures[i].get());
  }
  return true;
}

void ComputeShader::PrepareRun(const KernelDefinition& k, int workers) {
  // A read-back requested earlier gets the buffer as it was (copied here if it was not yet).
  for (BufferStorage* storage : _bufferPointers) storage->BeforeWrite();
  // Values the kernel reads by slot, looked up once for the whole dispatch.
  _declaredValues.assign(k.Values.size(), nullptr);
  // A declared name that was never set keeps its null entry. The entries point into _values, so
  // adding a value, which may move that vector's elements, would invalidate them during the run.
  for (std::size_t i = 0; i < k.Values.size(); ++i)
    for (const NamedValue& v : _values)
      if (v.Name == k.Values[i]) _declaredValues[i] = &v.Value;
  // Per-worker written areas, merged into the textures afterwards (no locking while running).
  if (_written.size() < static_cast<std::size_t>(workers)) _written.resize(static_cast<std::size_t>(workers));
  // _written never shrinks, so entries left from a dispatch with more workers may be stale. Only
  // the first `workers` entries are reset here, and MarkWrittenAreas reads only those.
  for (int w = 0; w < workers; ++w) {
    _written[w].Bounds.assign(k.Textures.size(), WrittenBounds{});
    _written[w].WroteInGroup.assign(k.Textures.size(), 0);
  }
}

// One range of consecutive groups: the group is set up once and its id stepped, not divided out.
void ComputeShader::RunGroupRange(const KernelDefinition& k, UInt3 groups, int worker, int begin, int end) {
  // The device never runs two calls with the same worker number at once, so this entry needs no
  // lock.
  WorkerWrites& writes = _written[static_cast<std::size_t>(worker)];
  struct FlushAdds {
    DeferredAdds& Adds;
    ~FlushAdds() { Adds.Flush(); }  // also when a kernel throws: its adds so far count
  } flush{writes.Adds};
  KernelGroup group;
  group.Kernel = &k;
  group.GroupSize = k.ThreadGroupSize;
  group.Buffers = &_bufferPointers;
  group.Textures = &_texturePointers;
  group.Written = &writes.Bounds;
  group.WroteInGroup = &writes.WroteInGroup;
  group.Values = &_values;
  group.DeclaredValues = &_declaredValues;
  group.Adds = &writes.Adds;
  const auto first = static_cast<std::uint32_t>(begin);
  // Splits the flat index with x running fastest, then y, then z. In a grid of 4 x 3 x 2, index 17
  // gives X = 17 % 4 = 1, Y = (17 / 4) % 3 = 1 and Z = 17 / 12 = 1.
  UInt3 id{first % groups.X, (first / groups.X) % groups.Y, first / (groups.X * groups.Y)};
  for (int index = begin; index < end;) {
    // A run of groups along x in one call, up to the row's end and the range's.
    std::uint32_t run = 1;
    // With rows of 40 groups and a range from 0 to 100, the runs are 32, 8, 32, 8 and 20: the
    // row's end cuts the second and fourth, the range's end the last.
    if (k.GroupRuns) run = std::min({MAX_GROUP_RUN, groups.X - id.X, static_cast<std::uint32_t>(end - index)});
    group.GroupId = id;
    group.GroupRun = run;
    k.Run(group);
    RecordGroupWrites(writes, id, group.GroupSize, run);
    index += static_cast<int>(run);
    id.X += run;
    // Equality is enough, since a run stops at the row's end and cannot step past it. Kernels
    // without GroupRuns advance by one.
    if (id.X == groups.X) {
      id.X = 0;
      if (++id.Y == groups.Y) {
        id.Y = 0;
        ++id.Z;
      }
    }
  }
}

// Grows the written bounds of every texture the groups just run wrote to by the pixels they cover.
void ComputeShader::RecordGroupWrites(WorkerWrites& writes, UInt3 id, UInt3 groupSize, std::uint32_t run) const {
  for (std::size_t t = 0; t < writes.WroteInGroup.size(); ++t) {
    if (!writes.WroteInGroup[t]) continue;
    // Cleared for the next call, which reuses the same flags; otherwise one write would mark every
    // later group as written too.
    writes.WroteInGroup[t] = 0;
    // The area is that of the whole run, not of the single pixels written. For groups of 8 x 8, id
    // (2, 1) and a run of 3, x goes from 16 to 39 and y from 8 to 15; a texture 36 pixels wide
    // cuts x at 35.
    int x0 = static_cast<int>(id.X * groupSize.X);
    int y0 = static_cast<int>(id.Y * groupSize.Y);
    // Clipped to the texture: the last group row or column may reach past its edge.
    int x1 = std::min(x0 + static_cast<int>(groupSize.X * run), _texturePointers[t]->Width()) - 1;
    int y1 = std::min(y0 + static_cast<int>(groupSize.Y), _texturePointers[t]->Height()) - 1;
    // The two opposite corners, both inclusive, are enough to cover the rectangle.
    writes.Bounds[t].Include(x0, y0);
    writes.Bounds[t].Include(x1, y1);
  }
}

void ComputeShader::MarkWrittenAreas(int workers) {
  for (std::size_t t = 0; t < _texturePointers.size(); ++t) {
    PixelRect area;
    // Workers may have written to distant parts of a texture; the merge makes one rectangle around
    // them all, which can include pixels nobody wrote.
    for (int w = 0; w < workers; ++w) area.Merge(_written[w].Bounds[t].ToRect());
    // A texture that was bound but not written is not marked, so it causes no upload.
    if (!area.Empty()) _texturePointers[t]->MarkDirty(area);
  }
}

}  // namespace Engine::Compute
