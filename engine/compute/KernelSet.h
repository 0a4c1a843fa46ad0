#pragma once
// Compute kernels written in C++ and registered under a kernel-set name (see Compute.h).
//
// A kernel runs once per thread group. Groups of one dispatch may run at the same time on
// different worker threads, in any order, so a kernel writes only the elements and pixels that
// belong to its own threads, or uses BufferAccess::AtomicAdd for shared counters (integer adds
// commute, so the result is the same at any thread count). Reading what another group of the
// same dispatch writes is a race and is not allowed.

#include "engine/compute/ComputeBuffer.h"
#include "engine/compute/ComputeTexture.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Engine::Compute {

struct UInt3 {
  std::uint32_t X = 0, Y = 0, Z = 0;
  bool operator==(const UInt3&) const = default;
};

// Shader values (ints, floats, vectors) set by name on a ComputeShader.
using ShaderValue = std::variant<int, float, Vec4>;
struct NamedValue {
  std::string Name;
  ShaderValue Value;
};

// The pixels one worker wrote during a dispatch, as inclusive bounds: growing it is four
// branch-free min/max operations, cheap enough to do on every write.
struct WrittenBounds {
  int MinX = 1 << 30, MinY = 1 << 30, MaxX = -1, MaxY = -1;
  void Include(int x, int y) {
    MinX = x < MinX ? x : MinX;
    MinY = y < MinY ? y : MinY;
    MaxX = x > MaxX ? x : MaxX;
    MaxY = y > MaxY ? y : MaxY;
  }
  [[nodiscard]] PixelRect ToRect() const {
    return MaxX < MinX ? PixelRect{} : PixelRect{MinX, MinY, MaxX - MinX + 1, MaxY - MinY + 1};
  }
};

// A bound texture as a kernel sees it: reads and writes are range-checked (out of range reads
// give 0, writes are dropped) and writes are remembered for the texture's dirty rectangle. A write
// inside the group's own pixel area only raises a flag (the dispatcher adds the whole area after
// the group); a write elsewhere grows an exact bound. Tracking every pixel exactly would cost
// more than the write itself.
// Index of `name` in a kernel's list of resource names, or -1.
[[nodiscard]] int SlotOf(const std::vector<std::string>& names, std::string_view name);

class TextureAccess {
 public:
  TextureAccess() = default;
  TextureAccess(ComputeTexture* texture, const PixelRect& groupArea, std::uint8_t* wroteInGroup,
                WrittenBounds* elsewhere)
      : _pixels(texture ? texture->Data() : nullptr),
        _width(texture ? texture->Width() : 0),
        _height(texture ? texture->Height() : 0),
        _groupArea(groupArea),
        _wroteInGroup(wroteInGroup),
        _elsewhere(elsewhere) {}
  [[nodiscard]] int Width() const { return _width; }
  [[nodiscard]] int Height() const { return _height; }
  [[nodiscard]] Rgba8 Read(int x, int y) const {
    return InRange(x, y) ? _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + x] : Rgba8{};
  }
  // Calls fn(x, y, pixel) with a reference to each pixel of the group's own area that lies inside
  // the texture (rows from the top, x fastest). The fast path for kernels that touch only their
  // own threads' pixels: one range check per row instead of one per pixel, and no per-pixel
  // bookkeeping for the pixel stores to force reloads of. When fn returns void the whole area
  // counts as written; when it returns bool, the area counts only if some call returned true (a
  // brush that paints a few pixels keeps the dirty rectangle small).
  template <class F>
  void ForEachOwnPixel(F&& fn) const {
    bool wrote = false;
    VisitOwnPixels([&](int x, int y, Rgba8* row) {
      if constexpr (std::is_same_v<decltype(fn(x, y, row[x])), bool>) {
        wrote |= fn(x, y, row[x]);
      } else {
        fn(x, y, row[x]);
        wrote = true;
      }
    });
    if (wrote) *_wroteInGroup = 1;
  }
  // Calls fn(x, y, pixel) for each pixel of the group's own area, read only.
  template <class F>
  void ReadEachOwnPixel(F&& fn) const {
    VisitOwnPixels([&](int x, int y, const Rgba8* row) { fn(x, y, row[x]); });
  }
  // Calls fn(y, x0, pixels) once per row of the group's own area inside the texture, with that
  // row's pixels from column x0 on, read only: a plain loop over `pixels` is one the compiler
  // turns into vector code, which a per-pixel call seldom is.
  template <class F>
  void ReadEachOwnRow(F&& fn) const {
    VisitOwnRows([&](int y, int x0, int x1, const Rgba8* row) {
      fn(y, x0, std::span<const Rgba8>(row + x0, static_cast<std::size_t>(x1 - x0)));
    });
  }
  // Calls fn(y, x0, pixels) once per row of the group's own area inside the texture, with that
  // row's pixels from column x0 on, writable: for kernels that work on a stretch of each row (a
  // brush's chord) in a plain loop. The area counts as written if some call returned true.
  template <class F>
  void ForEachOwnRow(F&& fn) const {
    bool wrote = false;
    VisitOwnRows([&](int y, int x0, int x1, Rgba8* row) {
      wrote |= fn(y, x0, std::span<Rgba8>(row + x0, static_cast<std::size_t>(x1 - x0)));
    });
    if (wrote) *_wroteInGroup = 1;
  }
  // Sets every pixel of the group's own area inside the texture to `color` (a fill at memory
  // speed: whole rows of 32-bit stores).
  void FillOwnPixels(Rgba8 color) const {
    std::uint32_t packed;
    std::memcpy(&packed, &color, sizeof packed);
    bool wrote = false;
    VisitOwnRows([&](int, int x0, int x1, Rgba8* row) {
      for (int x = x0; x < x1; ++x) std::memcpy(static_cast<void*>(&row[x]), &packed, sizeof packed);
      wrote = true;
    });
    if (wrote) *_wroteInGroup = 1;
  }

  void Write(int x, int y, Rgba8 color) const {
    if (!InRange(x, y)) return;
    _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + x] = color;
    if (static_cast<unsigned>(x - _groupArea.X) < static_cast<unsigned>(_groupArea.Width) &&
        static_cast<unsigned>(y - _groupArea.Y) < static_cast<unsigned>(_groupArea.Height))
      *_wroteInGroup = 1;
    else
      _elsewhere->Include(x, y);
  }

 private:
  template <class F>
  void VisitOwnRows(F&& visit) const {
    const int x0 = _groupArea.X < 0 ? 0 : _groupArea.X;
    const int y0 = _groupArea.Y < 0 ? 0 : _groupArea.Y;
    const int x1 = _groupArea.X + _groupArea.Width < _width ? _groupArea.X + _groupArea.Width : _width;
    const int y1 = _groupArea.Y + _groupArea.Height < _height ? _groupArea.Y + _groupArea.Height : _height;
    if (x0 >= x1 || y0 >= y1 || _pixels == nullptr) return;
    Rgba8* const pixels = _pixels;
    const auto width = static_cast<std::size_t>(_width);
    for (int y = y0; y < y1; ++y) visit(y, x0, x1, pixels + static_cast<std::size_t>(y) * width);
  }
  template <class F>
  void VisitOwnPixels(F&& visit) const {
    const int x0 = _groupArea.X < 0 ? 0 : _groupArea.X;
    const int y0 = _groupArea.Y < 0 ? 0 : _groupArea.Y;
    const int x1 = _groupArea.X + _groupArea.Width < _width ? _groupArea.X + _groupArea.Width : _width;
    const int y1 = _groupArea.Y + _groupArea.Height < _height ? _groupArea.Y + _groupArea.Height : _height;
    if (x0 >= x1 || y0 >= y1 || _pixels == nullptr) return;
    Rgba8* const pixels = _pixels;  // a local: the pixel stores cannot be taken to change it
    const auto width = static_cast<std::size_t>(_width);
    for (int y = y0; y < y1; ++y) {
      Rgba8* row = pixels + static_cast<std::size_t>(y) * width;
      for (int x = x0; x < x1; ++x) visit(x, y, row);
    }
  }
  // Unsigned compares fold the negative checks into the upper-bound ones.
  [[nodiscard]] bool InRange(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(_width) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(_height);
  }
  Rgba8* _pixels = nullptr;
  int _width = 0;
  int _height = 0;
  PixelRect _groupArea;
  std::uint8_t* _wroteInGroup = nullptr;
  WrittenBounds* _elsewhere = nullptr;
};

struct KernelDefinition;

// One thread group being run: its id, the kernel's bound resources and the shader's values.
// Valid only inside the kernel call; never keep it or what it hands out.
class KernelGroup {
 public:
  UInt3 GroupId;
  UInt3 GroupSize;
  // Groups this call covers, GroupId and the next ones along x: 1, unless the kernel declares
  // GroupRuns. The own-pixel helpers and ForEachThread cover the whole run.
  std::uint32_t GroupRun = 1;

  // Resources by the names the kernel declared (an undeclared name gives an empty access and
  // reads 0).
  [[nodiscard]] BufferAccess Buffer(std::string_view name) const;
  [[nodiscard]] TextureAccess Texture(std::string_view name) const;
  // Shader values; a value never set (or set with another type) reads 0.
  [[nodiscard]] int Int(std::string_view name) const;
  [[nodiscard]] float Float(std::string_view name) const;
  [[nodiscard]] Vec4 Vector(std::string_view name) const;

  // The same by slot, resolved once per dispatch instead of once per group: a resource's slot is
  // the index of its name in the kernel's Buffers or Textures, a value's the index of its name in
  // the kernel's Values. A slot out of range reads like an undeclared name.
  [[nodiscard]] BufferAccess Buffer(int slot) const;
  [[nodiscard]] TextureAccess Texture(int slot) const;
  [[nodiscard]] int Int(int slot) const;
  [[nodiscard]] float Float(int slot) const;
  [[nodiscard]] Vec4 Vector(int slot) const;

  // Calls fn(dispatchThreadId, groupThreadId) for every thread of the group, x fastest.
  template <class F>
  void ForEachThread(F&& fn) const {
    const std::uint32_t width = GroupSize.X * GroupRun;
    for (std::uint32_t z = 0; z < GroupSize.Z; ++z)
      for (std::uint32_t y = 0; y < GroupSize.Y; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
          fn(UInt3{GroupId.X * GroupSize.X + x, GroupId.Y * GroupSize.Y + y, GroupId.Z * GroupSize.Z + z},
             UInt3{x % GroupSize.X, y, z});
  }

  // Set up by the dispatcher.
  const KernelDefinition* Kernel = nullptr;
  const std::vector<BufferStorage*>* Buffers = nullptr;
  const std::vector<ComputeTexture*>* Textures = nullptr;
  std::vector<WrittenBounds>* Written = nullptr;
  std::vector<std::uint8_t>* WroteInGroup = nullptr;
  const std::vector<NamedValue>* Values = nullptr;
  // The kernel's declared values, looked up once per dispatch (null: not set on the shader).
  const std::vector<const ShaderValue*>* DeclaredValues = nullptr;
  // Where BufferAccess::Add sums this worker's adds (null: added at once).
  DeferredAdds* Adds = nullptr;

 private:
  [[nodiscard]] const ShaderValue* FindValue(std::string_view name) const;
  [[nodiscard]] const ShaderValue* DeclaredValue(int slot) const;
};

struct KernelDefinition {
  std::string Name;
  // Threads per group (each at least 1), as a GPU kernel's numthreads.
  UInt3 ThreadGroupSize{8, 8, 1};
  // Resource names the kernel uses; each must be bound before a dispatch.
  std::vector<std::string> Buffers;
  std::vector<std::string> Textures;
  // True when a call may cover a run of consecutive groups along x (KernelGroup::GroupRun): for
  // kernels that touch only their own threads' pixels and elements, through ForEachThread or the
  // own-pixel helpers, and never use GroupId otherwise. Small groups then cost one call per run
  // instead of one per group. A texture's dirty area grows by whole runs.
  bool GroupRuns = false;
  // Names of the shader values the kernel reads by slot (KernelGroup::Int(int) and so on); they
  // need not be set (an unset value reads 0).
  std::vector<std::string> Values = {};
  // Runs one thread group; may be called from several threads at once.
  std::function<void(KernelGroup& group)> Run;
};

class KernelSet {
 public:
  explicit KernelSet(std::string name) : _name(std::move(name)) {}
  KernelSet& Add(KernelDefinition kernel);
  [[nodiscard]] const std::string& Name() const { return _name; }
  [[nodiscard]] const std::vector<KernelDefinition>& Kernels() const { return _kernels; }
  // Index of the kernel, or -1.
  [[nodiscard]] int IndexOf(std::string_view kernel) const;

 private:
  std::string _name;
  std::vector<KernelDefinition> _kernels;
};

// The kernel sets of the program. Registration is explicit (RegisterSampleKernels and the game's
// own function), on the main thread before shaders resolve their set. Like the type registry, the
// global one is a table of the program, not state of a run: sets are added at start-up, never
// replaced, and a frame never adds one (refused as a programmer error).
class KernelRegistry {
 public:
  static KernelRegistry& Global();

  // False (error logged) for an empty or duplicate set name, or a kernel without a body, name or
  // with a zero group size; nothing is registered then.
  bool Register(KernelSet set);
  [[nodiscard]] std::shared_ptr<const KernelSet> Find(std::string_view name) const;

 private:
  std::vector<std::shared_ptr<const KernelSet>> _sets;
};

}  // namespace Engine::Compute
