#pragma once
// A compute shader asset: names a registered kernel set and holds its bindings (see Compute.h).

#include "engine/compute/KernelSet.h"
#include "engine/core/Asset.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Compute {

class ComputeDevice;

class ComputeShader : public Asset {
 public:
  ComputeShader() = default;
  // A shader made in code for the named kernel set; an unknown set logs an error.
  explicit ComputeShader(std::string kernelSet);

  [[nodiscard]] const std::string& KernelSetName() const { return _kernelSet; }
  // True once the kernel set was found in the registry.
  [[nodiscard]] bool IsValid() const { return _set != nullptr; }
  void OnLoaded() override;

  // Kernel index by name, or -1 with an error logged (a GPU shader refuses the same way).
  [[nodiscard]] int FindKernel(std::string_view name) const;
  [[nodiscard]] bool HasKernel(std::string_view name) const;
  // Threads per group of the kernel; nullopt with an error for a bad index.
  [[nodiscard]] std::optional<UInt3> GetKernelThreadGroupSizes(int kernel) const;

  // Binds a resource by name for one kernel. The name must be one the kernel declares; a bad
  // kernel index, an undeclared name or an invalid buffer logs an error and keeps the old binding.
  // Buffers are held weakly (a released buffer fails the next dispatch); textures are shared.
  void SetBuffer(int kernel, std::string_view name, const ComputeBuffer& buffer);
  void SetTexture(int kernel, std::string_view name, std::shared_ptr<ComputeTexture> texture);

  // Values are shared by every kernel of the shader, as GPU shader constants are. Non-finite
  // floats and vectors are rejected (error, old value kept).
  void SetInt(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  void SetVector(std::string_view name, Vec4 value);

  // Runs groupsX × groupsY × groupsZ thread groups of the kernel on the current runtime's
  // ComputeDevice (inline when there is no runtime) and returns when all are done. Counts must
  // be in [0, MAX_GROUPS] (0 runs nothing); every declared resource must be bound. False, with
  // an error logged and nothing run, otherwise; also for a dispatch of this shader from inside
  // one of its own kernels (its bindings are in use).
  static constexpr int MAX_GROUPS = 65535;
  bool Dispatch(int kernel, int groupsX, int groupsY, int groupsZ);
  // The same on a given device (benchmarks and tests that own one).
  bool Dispatch(ComputeDevice* device, int kernel, int groupsX, int groupsY, int groupsZ);

  static void Describe(auto& t) { t.Field("_kernelSet", &ComputeShader::_kernelSet); }

 private:
  // Authored: the kernel set's registered name.
  std::string _kernelSet;
  struct KernelBindings {
    std::vector<std::weak_ptr<BufferStorage>> Buffers;      // by declared slot
    std::vector<std::shared_ptr<ComputeTexture>> Textures;  // by declared slot
  };
  struct WorkerWrites;
  void Resolve();
  [[nodiscard]] bool CheckKernel(int kernel, std::string_view operation) const;
  void SetValue(std::string_view name, ShaderValue value);
  // The parts of a dispatch, in order: counts in range, every declared resource bound and held,
  // the run's values and per-worker areas set up, the groups run, the written areas marked.
  [[nodiscard]] bool CheckGroupCounts(const KernelDefinition& k, int groupsX, int groupsY, int groupsZ) const;
  [[nodiscard]] bool LockBindings(int kernel);
  void PrepareRun(const KernelDefinition& k, int workers);
  void RunGroupRange(const KernelDefinition& k, UInt3 groups, int worker, int begin, int end);
  void RecordGroupWrites(WorkerWrites& writes, UInt3 id, UInt3 groupSize, std::uint32_t run) const;
  void MarkWrittenAreas(int workers);

  std::shared_ptr<const KernelSet> _set;
  std::vector<KernelBindings> _bindings;
  std::vector<NamedValue> _values;
  // Reused by every dispatch so that per-frame dispatches do not allocate.
  std::vector<std::shared_ptr<BufferStorage>> _lockedBuffers;
  std::vector<BufferStorage*> _bufferPointers;
  std::vector<ComputeTexture*> _texturePointers;
  struct WorkerWrites {
    std::vector<WrittenBounds> Bounds;       // per texture slot
    std::vector<std::uint8_t> WroteInGroup;  // per texture slot, reset for every group
    DeferredAdds Adds;
  };
  std::vector<WorkerWrites> _written;               // per worker
  std::vector<const ShaderValue*> _declaredValues;  // the running kernel's, by value slot
  bool _dispatching = false;
};

}  // namespace Engine::Compute
