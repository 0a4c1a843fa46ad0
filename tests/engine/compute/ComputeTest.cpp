/*
 * Tests running kernels over textures and buffers, sharing loops among worker threads, and reading
 * buffers back some frames later. Shaders look up their kernels by set name in a global registry,
 * so a set has to be registered before a shader is built from it, and it stays there for later
 * tests. Most tests then bind resources and values, dispatch groups, and compare pixels, counts,
 * dirty areas or logged errors. Read-back tests also step the runtime's frames, because a request
 * becomes done as frames pass and not when its copy is made. The device belongs to the runtime, so
 * settings such as the thread count are made per test.
 */
#include "engine/compute/Compute.h"
#include "tests/common/TestRuntime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Engine::Compute {
namespace {

using Engine::Testing::RuntimeTest;

// The registry outlives a single test and refuses a set name it already holds, so registration is
// skipped when the set is found. A failed assertion returns from this function only, not from its
// caller.
void EnsureSampleKernels() {
  if (!KernelRegistry::Global().Find(SAMPLE_KERNEL_SET)) {
    ASSERT_TRUE(RegisterSampleKernels(KernelRegistry::Global()));
  }
}

class ComputeTest : public RuntimeTest {
 protected:
  void SetUp() override {
    EnsureSampleKernels();
    // These tests' jobs are tiny: handed to the workers all the same, so the shared path is the
    // one they test (the size rule has tests of its own below).
    Device().SetInlineBelow(0);
  }
  ComputeDevice& Device() { return runtime->Service<ComputeDevice>(); }
};

TEST_F(ComputeTest, AJobTooShortForTheWorkersRunsOnTheCallingThread) {
  Device().SetThreadCount(4);
  // A limit far above this job's microseconds, so that neither a sanitizer's slowness nor a
  // loaded machine can make it look long.
  Device().SetInlineBelow(10e-3);
  // Plain ints are enough here because a single thread is expected to run every index. The tests
  // whose jobs are shared count with atomics instead.
  std::vector<int> hits(1000);
  std::atomic<int> elsewhere{0};
  const std::thread::id caller = std::this_thread::get_id();
  Device().ParallelFor(1000, [&](int worker, int i) {
    // The calling thread is expected to run as worker 0, so both the worker number and the thread
    // id are checked.
    if (worker != 0 || std::this_thread::get_id() != caller) elsewhere.fetch_add(1);
    ++hits[static_cast<std::size_t>(i)];
  });
  EXPECT_FALSE(Device().LastJobWasShared());
  EXPECT_EQ(elsewhere.load(), 0);
  for (int h : hits) EXPECT_EQ(h, 1);
}

TEST_F(ComputeTest, ALongJobIsSharedWithTheWorkers) {
  Device().SetThreadCount(4);
  // Puts back the normal limit, since SetUp lowered it to zero and would have every job shared
  // regardless of its length.
  Device().SetInlineBelow(ComputeDevice::DEFAULT_INLINE_BELOW_SECONDS);
  // 64 indices of at least 200 µs each: the first alone says the rest is far above the limit.
  std::vector<std::atomic<int>> hits(64);
  Device().ParallelFor(64, [&](int, int i) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    hits[static_cast<std::size_t>(i)].fetch_add(1);
  });
  EXPECT_TRUE(Device().LastJobWasShared());
  for (const auto& h : hits) EXPECT_EQ(h.load(), 1);

  // One thread never shares, however long the job.
  Device().SetThreadCount(1);
  Device().ParallelFor(2, [](int, int) { std::this_thread::sleep_for(std::chrono::microseconds(500)); });
  EXPECT_FALSE(Device().LastJobWasShared());
}

TEST_F(ComputeTest, AnErrorInTheTimedSliceEndsTheJobAndIsLogged) {
  ExpectErrors();
  Device().SetThreadCount(4);
  Device().SetInlineBelow(ComputeDevice::DEFAULT_INLINE_BELOW_SECONDS);
  std::atomic<int> ran{0};
  // The exception does not reach the caller: ParallelFor logs it once and returns. Index 0 throws
  // in the part that is timed on the calling thread, before the workers are involved, so none of
  // the other 639 indices may run.
  Device().ParallelFor(640, [&](int, int i) {
    if (i == 0) throw std::runtime_error("first index");
    ran.fetch_add(1);
  });
  EXPECT_FALSE(Device().LastJobWasShared());
  EXPECT_EQ(log.CountErrors(), 1u);
  // The slice stopped at its first index; nothing after it was started.
  EXPECT_EQ(ran.load(), 0);
}

TEST_F(ComputeTest, AFrameCannotAddAKernelSetToTheProgram) {
  ExpectAssertions();
  // Starts as true so that the test fails if the handler never runs, instead of passing on an
  // untouched default.
  bool registered = true;
  runtime->AddPhaseHandler(FramePhase::Tasks, [&registered] {
    KernelSet set("AddedInAFrame");
    set.Add({.Name = "Nothing",
             .ThreadGroupSize = {1, 1, 1},
             .Buffers = {},
             .Textures = {},
             .GroupRuns = false,
             .Values = {},
             .Run = [](KernelGroup&) {}});
    // This runs inside a frame phase, where the registry must refuse the set and raise an
    // assertion. The set itself is well formed, so the timing is the sole reason for the refusal.
    registered = KernelRegistry::Global().Register(std::move(set));
  });
  Frames(1);
  EXPECT_FALSE(registered);
  EXPECT_TRUE(assertions.Contains("while a frame runs"));
  EXPECT_EQ(KernelRegistry::Global().Find("AddedInAFrame"), nullptr);
}

TEST_F(ComputeTest, FillKernelPaintsEveryPixelOfTheTexture) {
  ComputeShader shader(SAMPLE_KERNEL_SET);
  int fill = shader.FindKernel("Fill");
  ASSERT_GE(fill, 0);
  EXPECT_EQ(shader.GetKernelThreadGroupSizes(fill), (UInt3{8, 8, 1}));

  auto texture = std::make_shared<ComputeTexture>(16, 24);
  (void)texture->TakeDirtyRect();
  shader.SetTexture(fill, "Result", texture);
  shader.SetVector("Color", Vec4(1, 0.5f, 0, 1));
  // Group counts, not pixels: 2 by 3 groups of 8 by 8 threads cover the 16 by 24 texture exactly.
  ASSERT_TRUE(shader.Dispatch(fill, 16 / 8, 24 / 8, 1));

  // The half-strength channel is 127.5 out of 255 and is expected to round up to 128.
  for (const Rgba8& p : texture->Pixels()) ASSERT_EQ(p, (Rgba8{255, 128, 0, 255}));
  // Taking the dirty area also resets it, which the next line checks. The earlier take, right
  // after the texture was made, discards whatever a new texture starts with, so this rectangle
  // comes from the dispatch alone.
  EXPECT_EQ(texture->TakeDirtyRect(), (PixelRect{0, 0, 16, 24}));
  EXPECT_TRUE(texture->DirtyRect().Empty());
}

TEST_F(ComputeTest, RemainderOutsideTheGroupsIsLeftAlone) {
  ComputeShader shader(SAMPLE_KERNEL_SET);
  int fill = shader.FindKernel("Fill");
  auto texture = std::make_shared<ComputeTexture>(20, 10);
  (void)texture->TakeDirtyRect();
  shader.SetTexture(fill, "Result", texture);
  shader.SetVector("Color", Vec4(1));
  // Integer division drops the remainder: 20 / 8 is 2 and 10 / 8 is 1, so the groups cover 16 by 8
  // pixels. Columns from 16 and rows from 8 keep their initial value and stay out of the dirty
  // area.
  ASSERT_TRUE(shader.Dispatch(fill, 20 / 8, 10 / 8, 1));
  EXPECT_EQ(texture->GetPixel(15, 7), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(texture->GetPixel(16, 0), Rgba8{});
  EXPECT_EQ(texture->GetPixel(0, 8), Rgba8{});
  EXPECT_EQ(texture->TakeDirtyRect(), (PixelRect{0, 0, 16, 8}));
}

TEST_F(ComputeTest, OutOfRangeGroupsWriteNothingOutsideTheTexture) {
  ComputeShader shader(SAMPLE_KERNEL_SET);
  int fill = shader.FindKernel("Fill");
  auto texture = std::make_shared<ComputeTexture>(5, 3);
  shader.SetTexture(fill, "Result", texture);
  shader.SetVector("Color", Vec4(0, 0, 1, 1));
  // Four by four groups make 32 by 32 threads over 5 by 3 pixels. Writes past the edge must be
  // dropped, while every real pixel is still painted.
  ASSERT_TRUE(shader.Dispatch(fill, 4, 4, 1));  // far more threads than pixels
  for (const Rgba8& p : texture->Pixels()) EXPECT_EQ(p, (Rgba8{0, 0, 255, 255}));
}

// Dirty areas are tracked per thread group: the groups that wrote at least one pixel.
TEST_F(ComputeTest, DirtyRectCoversOnlyTheGroupsThatWrote) {
  ComputeShader shader(SAMPLE_KERNEL_SET);
  int circle = shader.FindKernel("Circle");
  auto texture = std::make_shared<ComputeTexture>(64, 64);
  (void)texture->TakeDirtyRect();
  shader.SetTexture(circle, "Result", texture);
  shader.SetVector("Center", Vec4(20, 30, 0, 0));
  shader.SetFloat("Radius", 4);
  shader.SetVector("Color", Vec4(1, 1, 1, 1));
  Device().SetThreadCount(4);
  ASSERT_TRUE(shader.Dispatch(circle, 8, 8, 1));
  // The rectangle is x, y, width, height in whole groups. Rows 26 to 34 fall in the groups
  // starting at 24 and 32, giving a height of 16. Across, only the group from 16 to 23 counts:
  // column 24 is exactly 4 from the centre, and the expected width of 8 requires that a pixel at
  // that distance is not painted.
  EXPECT_EQ(texture->TakeDirtyRect(), (PixelRect{16, 24, 8, 16}));
  EXPECT_EQ(texture->GetPixel(20, 30).A, 255);
  EXPECT_EQ(texture->GetPixel(10, 30).A, 0);
}

// The same dispatches at several thread counts give byte-identical textures and buffers.
TEST_F(ComputeTest, DispatchResultDoesNotDependOnTheThreadCount) {
  struct Result {
    std::vector<Rgba8> Pixels;
    std::vector<std::int32_t> Counts;
    PixelRect Dirty;
  };
  // Each run builds its own shader, texture and buffer, so no result carries over and the thread
  // count is the one thing that differs.
  auto run = [&](int threads) {
    Device().SetThreadCount(threads);
    EXPECT_EQ(Device().ThreadCount(), threads);
    ComputeShader shader(SAMPLE_KERNEL_SET);
    int pattern = shader.FindKernel("Pattern");
    int count = shader.FindKernel("CountAbove");
    // Neither side is a multiple of 8, so the last groups in each direction are cut by the edge,
    // where a mistake in splitting the work would show.
    auto texture = std::make_shared<ComputeTexture>(203, 131);
    (void)texture->TakeDirtyRect();
    // Slot 0 receives the number of pixels above the threshold and slot 1 the sum of their red
    // values. No data is uploaded, so the totals checked later rely on a new buffer starting at
    // zero.
    ComputeBuffer counts(2);
    shader.SetTexture(pattern, "Result", texture);
    shader.SetTexture(count, "Source", texture);
    shader.SetBuffer(count, "Count", counts);
    shader.SetInt("Seed", 1234);
    shader.SetInt("Threshold", 100);
    // The added group covers the remainder: 203 / 8 + 1 is 26 groups, or 208 threads, and 131 / 8
    // + 1 is 17 groups, or 136 threads.
    EXPECT_TRUE(shader.Dispatch(pattern, 203 / 8 + 1, 131 / 8 + 1, 1));
    EXPECT_TRUE(shader.Dispatch(count, 203 / 8 + 1, 131 / 8 + 1, 1));
    EXPECT_TRUE(shader.Dispatch(count, 203 / 8 + 1, 131 / 8 + 1, 1));  // adds up across dispatches
    Result r;
    r.Pixels.assign(texture->Pixels().begin(), texture->Pixels().end());
    r.Counts.resize(2);
    counts.GetData(r.Counts);
    r.Dirty = texture->TakeDirtyRect();
    return r;
  };
  Result single = run(1);
  // A plain loop over the same pixels gives the count the kernel must reach.
  std::int32_t expectedAbove = 0, expectedRed = 0;
  // The comma keeps both additions under the one condition; as two statements without braces, the
  // sum would take in every pixel.
  for (const Rgba8& p : single.Pixels)
    if (p.R > 100) ++expectedAbove, expectedRed += p.R;
  EXPECT_GT(expectedAbove, 0);
  // Twice the plain count, because the counting kernel was dispatched two times into the same
  // buffer without a reset.
  EXPECT_EQ(single.Counts[0], 2 * expectedAbove);
  EXPECT_EQ(single.Counts[1], 2 * expectedRed);
  EXPECT_EQ(single.Dirty, (PixelRect{0, 0, 203, 131}));
  for (int threads : {2, 3, 8, 13}) {
    Result multi = run(threads);
    EXPECT_TRUE(multi.Pixels == single.Pixels) << threads << " threads";
    EXPECT_EQ(multi.Counts, single.Counts) << threads << " threads";
    EXPECT_EQ(multi.Dirty, single.Dirty) << threads << " threads";
  }
}

TEST_F(ComputeTest, DispatchWithoutADeviceRunsInline) {
  ComputeShader shader(SAMPLE_KERNEL_SET);
  int fill = shader.FindKernel("Fill");
  auto texture = std::make_shared<ComputeTexture>(8, 8);
  shader.SetTexture(fill, "Result", texture);
  shader.SetVector("Color", Vec4(0, 1, 0, 1));
  // This overload takes the device as its first argument. Null means no workers at all, and the
  // kernel must still run to completion before the call returns.
  ASSERT_TRUE(shader.Dispatch(nullptr, fill, 1, 1, 1));
  EXPECT_EQ(texture->GetPixel(7, 7), (Rgba8{0, 255, 0, 255}));
}

TEST_F(ComputeTest, BadCallsAreRejectedWithAnErrorAndChangeNothing) {
  ExpectErrors();
  ComputeShader shader(SAMPLE_KERNEL_SET);
  int fill = shader.FindKernel("Fill");
  int count = shader.FindKernel("CountAbove");
  auto texture = std::make_shared<ComputeTexture>(8, 8);
  // Good bindings are set first, so that the checks after the loop can show that none of the
  // refused calls replaced them. The counting kernel is deliberately left unbound for the case
  // that needs it.
  shader.SetTexture(fill, "Result", texture);
  shader.SetVector("Color", Vec4(1));
  ComputeBuffer buffer(2);

  struct Case {
    const char* What;
    // Calls without a result return false from their lambda, so a single check fits every case and
    // the log tells whether the call was really refused.
    std::function<bool()> Call;  // returns the call's result where it has one
    const char* Error;
  };
  const Case cases[] = {
      {"unknown kernel", [&] { return shader.FindKernel("Nope") >= 0; }, "kernel 'Nope' not found"},
      {"group sizes of a bad index", [&] { return shader.GetKernelThreadGroupSizes(99).has_value(); }, "invalid"},
      {"dispatch of a bad index", [&] { return shader.Dispatch(-1, 1, 1, 1); }, "invalid"},
      {"negative groups", [&] { return shader.Dispatch(fill, -1, 1, 1); }, "outside"},
      {"too many groups", [&] { return shader.Dispatch(fill, ComputeShader::MAX_GROUPS + 1, 1, 1); }, "outside"},
      {"unbound resources", [&] { return shader.Dispatch(count, 1, 1, 1); }, "not bound"},
      {"undeclared buffer name",
       [&] {
         shader.SetBuffer(count, "Counter", buffer);
         return false;
       },
       "no buffer 'Counter'"},
      {"undeclared texture name",
       [&] {
         shader.SetTexture(fill, "Main", texture);
         return false;
       },
       "no texture 'Main'"},
      {"null texture",
       [&] {
         shader.SetTexture(fill, "Result", nullptr);
         return false;
       },
       "null"},
      {"non-finite float",
       [&] {
         shader.SetFloat("Radius", std::nanf(""));
         return false;
       },
       "not finite"},
      {"non-finite vector",
       [&] {
         shader.SetVector("Color", Vec4(INFINITY));
         return false;
       },
       "not finite"},
  };
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_FALSE(c.Call()) << c.What;
    EXPECT_TRUE(log.ContainsError(c.Error)) << c.What;
    // Exactly one error for each bad call: neither silent nor reported again by a deeper layer.
    EXPECT_EQ(log.CountErrors(), 1u) << c.What;
  }
  // The previous bindings and values survived every rejected call.
  log.Clear();
  EXPECT_TRUE(shader.Dispatch(fill, 1, 1, 1));
  // White shows that the colour set before the table is still in use, although the infinite colour
  // was offered for the same name, and that the null texture did not replace the bound one.
  EXPECT_EQ(texture->GetPixel(3, 3), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(log.CountErrors(), 0u);
  EXPECT_TRUE(shader.Dispatch(fill, 0, 5, 5));  // zero groups: nothing to do, not an error
}

TEST_F(ComputeTest, ReleasedBufferFailsTheNextDispatch) {
  ExpectErrors();
  ComputeShader shader(SAMPLE_KERNEL_SET);
  int count = shader.FindKernel("CountAbove");
  auto texture = std::make_shared<ComputeTexture>(8, 8);
  ComputeBuffer buffer(2);
  shader.SetTexture(count, "Source", texture);
  shader.SetBuffer(count, "Count", buffer);
  EXPECT_TRUE(shader.Dispatch(count, 1, 1, 1));
  // The shader stays bound to this buffer. The release is noticed when the next dispatch checks
  // its bindings, so a dispatch that worked a moment ago now fails with an error.
  buffer.Release();
  EXPECT_FALSE(buffer.IsValid());
  EXPECT_FALSE(shader.Dispatch(count, 1, 1, 1));
  EXPECT_TRUE(log.ContainsError("released"));
}

TEST_F(ComputeTest, UnknownKernelSetAndBadRegistrationsAreRefused) {
  ExpectErrors();
  ComputeShader shader("NoSuchSet");
  EXPECT_FALSE(shader.IsValid());
  EXPECT_TRUE(log.ContainsError("NoSuchSet"));
  EXPECT_EQ(shader.FindKernel("Fill"), -1);

  // A local registry keeps these broken and throwaway sets out of the global one, where they would
  // remain for later tests.
  KernelRegistry registry;
  auto body = [](KernelGroup&) {};
  auto kernel = [](const char* name, UInt3 size, std::function<void(KernelGroup&)> run) {
    return KernelDefinition{
        .Name = name, .ThreadGroupSize = size, .Buffers = {}, .Textures = {}, .Run = std::move(run)};
  };
  EXPECT_FALSE(registry.Register(KernelSet("")));
  // Each refused set has a single defect: an empty set name, a zero group dimension, an empty
  // function, then two kernels of one name. The std::move is needed because Add hands back a
  // reference to the temporary, which lives until the end of this statement.
  EXPECT_FALSE(registry.Register(std::move(KernelSet("A").Add(kernel("K", {0, 1, 1}, body)))));
  EXPECT_FALSE(registry.Register(std::move(KernelSet("B").Add(kernel("K", {8, 8, 1}, {})))));
  EXPECT_FALSE(
      registry.Register(std::move(KernelSet("C").Add(kernel("K", {8, 8, 1}, body)).Add(kernel("K", {8, 8, 1}, body)))));
  EXPECT_TRUE(registry.Register(std::move(KernelSet("D").Add(kernel("K", {8, 8, 1}, body)))));
  // Set D was accepted just above, so an identical second registration fails on its name alone.
  EXPECT_FALSE(registry.Register(std::move(KernelSet("D").Add(kernel("K", {8, 8, 1}, body)))));
  EXPECT_EQ(registry.Find("A"), nullptr);
  EXPECT_NE(registry.Find("D"), nullptr);
}

TEST_F(ComputeTest, BufferUploadAndDownloadCheckTheirSizes) {
  ExpectErrors();
  ComputeBuffer buffer(3);
  std::vector<std::int32_t> data{1, 2, 3};
  buffer.SetData(data);
  std::vector<std::int32_t> tooMany{9, 9, 9, 9};
  // An upload that is too long is refused whole. Had it been cut to fit, the buffer would hold
  // nines and the comparison below would fail.
  buffer.SetData(tooMany);
  EXPECT_TRUE(log.ContainsError("do not fit"));
  std::vector<std::int32_t> prefix{7};
  buffer.SetData(prefix);
  std::vector<std::int32_t> out(5, -1);
  buffer.GetData(out);
  // A shorter upload replaces only the front, giving 7, 2, 3. A longer destination is filled as
  // far as the data goes and keeps its own -1 values after that.
  EXPECT_EQ(out, (std::vector<std::int32_t>{7, 2, 3, -1, -1}));

  log.Clear();
  ComputeBuffer wrongStride(4, 8);
  ComputeBuffer empty(0);
  EXPECT_FALSE(wrongStride.IsValid());
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(log.CountErrors(), 2u);
}

// Requests a read-back inside frame `atFrame` (0-based) from the update phase, and records in
// which frame's update the request was first seen done.
struct ReadbackProbe {
  // Stays null until the handler makes the request, so the handlers test it before asking whether
  // it is done.
  std::shared_ptr<ReadbackRequest> Request;
  // Minus one means not seen done yet. The handlers write it only while it is negative, so it
  // keeps the first such frame.
  std::int64_t DoneInFrame = -1;
};

TEST_F(ComputeTest, ReadbackIsDoneOneFrameLaterWithTheDataOfTheRequestTime) {
  Device().SetThreadCount(1);
  ComputeBuffer buffer(3);
  std::vector<std::int32_t> first{10, 20, 30};
  buffer.SetData(first);
  ReadbackProbe probe;
  runtime->AddPhaseHandler(FramePhase::Tasks, [&] {
    std::uint64_t frame = runtime->GetClock().FrameCount;
    if (frame == 2) {
      probe.Request = Device().RequestReadback(buffer);
      EXPECT_FALSE(probe.Request->Done());
      std::vector<std::int32_t> later{1, 2, 3};
      // The request must hold 10, 20, 30 as they were when it was made, although the buffer
      // changes before the frame ends.
      buffer.SetData(later);  // after the request: not part of its data
    } else if (probe.Request && probe.Request->Done() && probe.DoneInFrame < 0) {
      probe.DoneInFrame = static_cast<std::int64_t>(frame);
    }
  });
  Frames(6);
  ASSERT_TRUE(probe.Request);
  EXPECT_EQ(probe.DoneInFrame, 3);
  EXPECT_FALSE(probe.Request->HasError());
  auto data = probe.Request->GetData();
  EXPECT_EQ(std::vector<std::int32_t>(data.begin(), data.end()), first);
  EXPECT_EQ(Device().PendingReadbacks(), 0u);
}

TEST_F(ComputeTest, ReadbackOnWorkerThreadsIsNeverDoneInItsOwnFrame) {
  Device().SetThreadCount(4);
  ComputeBuffer buffer(1000);
  std::vector<std::int32_t> values(1000);
  // A pattern that differs at every index, so a copy that is shifted or cut short does not match.
  for (int i = 0; i < 1000; ++i) values[i] = i * 3;
  buffer.SetData(values);
  ReadbackProbe probe;
  runtime->AddPhaseHandler(FramePhase::Tasks, [&] {
    std::uint64_t frame = runtime->GetClock().FrameCount;
    if (frame == 0) {
      probe.Request = Device().RequestReadback(buffer);
      // The latch: the copy has been made (on the copying thread, or here) before the frame ends.
      Device().FinishCopies();
      EXPECT_FALSE(probe.Request->Done());
    }
    // Not an else branch, so this check also runs in the requesting frame. If the request were
    // already done there, frame 0 would be recorded instead of the expected 1.
    if (probe.Request && probe.Request->Done() && probe.DoneInFrame < 0)
      probe.DoneInFrame = static_cast<std::int64_t>(frame);
  });
  Frames(3);
  EXPECT_EQ(probe.DoneInFrame, 1);
  auto data = probe.Request->GetData();
  EXPECT_EQ(std::vector<std::int32_t>(data.begin(), data.end()), values);
}

TEST_F(ComputeTest, ReadbacksAreDoneInTheNextFrameHoweverBusyTheCopyingThreadIs) {
  // Several large copies queued at once: the copying thread is still at them when the next frame
  // starts, and that frame finishes them, so every request is done there, as with one thread.
  ComputeBuffer buffer(1 << 21);
  std::vector<std::int32_t> values(1 << 21);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int32_t>(i * 7);
  buffer.SetData(values);
  std::vector<std::shared_ptr<ReadbackRequest>> requests;
  // The handler stays registered for every frame of the test. The flag makes it ask once for each
  // round of the loop, so the second frame of a round adds no requests.
  bool ask = false;
  runtime->AddPhaseHandler(FramePhase::Tasks, [&] {
    if (!ask) return;
    ask = false;
    for (int i = 0; i < 8; ++i) requests.push_back(Device().RequestReadback(buffer));
  });
  for (int threads : {4, 1}) {
    SCOPED_TRACE(threads);
    Device().SetThreadCount(threads);
    requests.clear();
    ask = true;
    Frames(1);
    ASSERT_EQ(requests.size(), 8u);
    for (const auto& r : requests) EXPECT_FALSE(r->Done()) << "never in the frame it was asked";
    Frames(1);
    for (const auto& r : requests) {
      ASSERT_TRUE(r->Done());
      auto data = r->GetData();
      ASSERT_EQ(data.size(), values.size());
      EXPECT_TRUE(std::equal(data.begin(), data.end(), values.begin()));
    }
    EXPECT_EQ(Device().PendingReadbacks(), 0u);
  }
}

TEST_F(ComputeTest, WritesAfterAReadbackNeverWaitForTheCopyingThread) {
  // The copying thread is held, so a write that waited for it would never return. Each write
  // that follows a request makes the request's copy itself, so the request keeps the old values.
  EnsureSampleKernels();
  Device().SetThreadCount(4);
  Device().HoldCopies(true);
  ComputeShader shader(SAMPLE_KERNEL_SET);
  int count = shader.FindKernel("CountAbove");
  auto texture = std::make_shared<ComputeTexture>(16, 16);
  texture->Fill({200, 0, 0, 255});
  ComputeBuffer buffer(2);
  shader.SetTexture(count, "Source", texture);
  shader.SetBuffer(count, "Count", buffer);
  shader.SetInt("Threshold", 100);

  std::vector<std::int32_t> first{7, 8};
  buffer.SetData(first);
  // The three requests catch the buffer at different moments: before an upload, before a dispatch,
  // and between two dispatches. Each is followed by a write that would spoil its data if the copy
  // were put off.
  auto beforeSetData = Device().RequestReadback(buffer);
  std::vector<std::int32_t> zeros{0, 0};
  buffer.SetData(zeros);
  auto beforeDispatch = Device().RequestReadback(buffer);
  ASSERT_TRUE(shader.Dispatch(count, 2, 2, 1));
  auto afterDispatch = Device().RequestReadback(buffer);
  ASSERT_TRUE(shader.Dispatch(count, 2, 2, 1));  // the held copy of afterDispatch is made here
  Frames(1);
  for (const auto& r : {beforeSetData, beforeDispatch, afterDispatch}) EXPECT_TRUE(r->Done());
  auto a = beforeSetData->GetData();
  auto b = beforeDispatch->GetData();
  auto c = afterDispatch->GetData();
  EXPECT_EQ(std::vector<std::int32_t>(a.begin(), a.end()), first);
  EXPECT_EQ(std::vector<std::int32_t>(b.begin(), b.end()), zeros);
  // All 256 pixels have a red of 200, above the threshold of 100, so one dispatch adds 256 to the
  // count and 256 * 200 = 51200 to the sum.
  EXPECT_EQ(std::vector<std::int32_t>(c.begin(), c.end()), (std::vector<std::int32_t>{256, 256 * 200}));
  std::vector<std::int32_t> now(2);
  buffer.GetData(now);
  // The buffer itself has both dispatches, twice the values kept by the last request, which shows
  // that the request did not follow later writes.
  EXPECT_EQ(now, (std::vector<std::int32_t>{512, 512 * 200}));
  // A request nobody writes after waits for the copying thread, and is done once it has run.
  auto late = Device().RequestReadback(buffer);
  // Two frames would normally be more than enough. The request stays pending because its copy is
  // held and no later write forces it to be made.
  Frames(2);
  EXPECT_FALSE(late->Done());
  // The hold has to end before FinishCopies, which waits for the outstanding copy. The frame after
  // it is still needed, since a finished copy alone does not mark the request done.
  Device().HoldCopies(false);
  Device().FinishCopies();
  Frames(1);
  EXPECT_TRUE(late->Done());
}

TEST_F(ComputeTest, ParallelForIsReentrantAndSerialisesOtherThreads) {
  Device().SetThreadCount(4);
  constexpr int OUTER = 64, INNER = 16;
  // One counter for each pair of outer and inner index, laid out row by row: i = 2, j = 3 lands at
  // 2 * 16 + 3 = 35. They are atomic because several workers run at once.
  std::vector<std::atomic<int>> hits(static_cast<std::size_t>(OUTER) * INNER);
  std::atomic<int> badWorker{0};
  Device().ParallelFor(OUTER, [&](int worker, int i) {
    // A nested call runs inline on this worker and covers its whole range.
    Device().ParallelFor(INNER, [&](int innerWorker, int j) {
      // The nested loop must report the number of the worker it runs on. Per-worker data indexed
      // by that number would otherwise be shared between two threads.
      if (innerWorker != worker) badWorker.fetch_add(1);
      hits[(static_cast<std::size_t>(i) * INNER) + static_cast<std::size_t>(j)].fetch_add(1);
    });
  });
  for (const auto& h : hits) EXPECT_EQ(h.load(), 1);
  EXPECT_EQ(badWorker.load(), 0);

  // Another thread's job waits for the running one instead of sharing its workers.
  std::vector<std::atomic<int>> other(1000);
  std::thread t(
      [&] { Device().ParallelFor(1000, [&](int, int i) { other[static_cast<std::size_t>(i)].fetch_add(1); }); });
  std::vector<std::atomic<int>> mine(1000);
  Device().ParallelFor(1000, [&](int, int i) { mine[static_cast<std::size_t>(i)].fetch_add(1); });
  // Joined before the counters are read, and before the vectors that the thread writes into go out
  // of scope.
  t.join();
  for (std::size_t i = 0; i < 1000; ++i) {
    EXPECT_EQ(other[i].load(), 1);
    EXPECT_EQ(mine[i].load(), 1);
  }
}

TEST_F(ComputeTest, AKernelMayDispatchAnotherShaderButNotItsOwn) {
  ExpectErrors();
  Device().SetThreadCount(4);
  // The kernel bodies capture nothing and stay in the global registry after the test, so they
  // reach this run's shaders and counter through statics, which are set again each time the test
  // runs.
  static ComputeShader* inner = nullptr;
  static ComputeShader* outer = nullptr;
  static std::atomic<int> refused{0};
  refused = 0;
  KernelSet set("ReentrantTest");
  set.Add({.Name = "Outer", .ThreadGroupSize = {1, 1, 1}, .Buffers = {}, .Textures = {}, .Run = [](KernelGroup& g) {
             if (g.GroupId.X == 0) {
               // Shader a is in the middle of its own dispatch here, so dispatching it again must
               // return false. Group 0 alone tries it, so one refusal and one logged error are
               // expected out of eight groups.
               if (!outer->Dispatch(0, 1, 1, 1)) refused.fetch_add(1);
               // The other shader may run from within a kernel: 4 by 4 groups of 8 by 8 threads
               // cover the whole 32 by 32 texture, and the far corner is checked afterwards.
               EXPECT_TRUE(inner->Dispatch(1, 4, 4, 1));
             }
           }});
  set.Add({.Name = "Inner",
           .ThreadGroupSize = {8, 8, 1},
           .Buffers = {},
           .Textures = {"Result"},
           .Values = {"Color"},
           .Run = [](KernelGroup& g) {
             Rgba8 c = ToRgba8(g.Vector(0));
             g.Texture(0).ForEachOwnPixel([c](int, int, Rgba8& p) { p = c; });
           }});
  // Registered once for the life of the process. If the test is repeated, the set is already there
  // and a second registration would be refused.
  if (!KernelRegistry::Global().Find("ReentrantTest")) {
    ASSERT_TRUE(KernelRegistry::Global().Register(std::move(set)));
  }
  // Two shaders made from one set share its kernels but keep their own bindings, which is why the
  // texture and colour are set on b alone.
  ComputeShader a("ReentrantTest"), b("ReentrantTest");
  outer = &a;
  inner = &b;
  auto texture = std::make_shared<ComputeTexture>(32, 32);
  b.SetTexture(1, "Result", texture);
  b.SetVector("Color", Vec4(1, 0, 0, 1));
  ASSERT_TRUE(a.Dispatch(0, 8, 1, 1));
  EXPECT_EQ(refused.load(), 1);
  EXPECT_EQ(texture->GetPixel(31, 31), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(log.CountErrors(), 1u);
}

TEST_F(ComputeTest, SlotsReadLikeNamesAndOutOfRangeSlotsReadNothing) {
  // The kernel writes its findings to a plain static struct, so the work is kept on one thread.
  Device().SetThreadCount(1);
  struct Seen {
    int Int = -1, IntByName = -1, Unset = -1, Outside = -1;
    float Float = -1;
    bool EmptyTexture = false, EmptyBuffer = false;
  };
  static Seen seen;
  seen = {};
  KernelSet set("SlotTest");
  set.Add({.Name = "Read",
           .ThreadGroupSize = {1, 1, 1},
           .Buffers = {},
           .Textures = {},
           .Values = {"A", "B", "Unset"},
           .Run = [](KernelGroup& g) {
             // A slot is the position of a name in the kernel's Values list: 0 is A, 1 is B and 2
             // is the declared value that no call sets.
             seen.Int = g.Int(0);
             seen.IntByName = g.Int("A");
             seen.Float = g.Float(1);
             seen.Unset = g.Int(2);
             // One slot past the end and one before the start. Both must read as zero instead of
             // failing the dispatch.
             seen.Outside = g.Int(3) + g.Int(-1);
             // This kernel declares no textures or buffers, so any slot is out of range and yields
             // an empty accessor with size 0.
             seen.EmptyTexture = g.Texture(0).Width() == 0;
             seen.EmptyBuffer = g.Buffer(5).Count() == 0;
           }});
  if (!KernelRegistry::Global().Find("SlotTest")) {
    ASSERT_TRUE(KernelRegistry::Global().Register(std::move(set)));
  }
  ComputeShader shader("SlotTest");
  shader.SetInt("A", 42);
  shader.SetFloat("B", 2.5f);
  ASSERT_TRUE(shader.Dispatch(0, 1, 1, 1));
  EXPECT_EQ(seen.Int, 42);
  EXPECT_EQ(seen.IntByName, 42);
  EXPECT_FLOAT_EQ(seen.Float, 2.5f);
  EXPECT_EQ(seen.Unset, 0);
  EXPECT_EQ(seen.Outside, 0);
  EXPECT_TRUE(seen.EmptyTexture);
  EXPECT_TRUE(seen.EmptyBuffer);
  // Values set after the previous dispatch are seen by the next one.
  shader.SetInt("A", 7);
  ASSERT_TRUE(shader.Dispatch(0, 1, 1, 1));
  EXPECT_EQ(seen.Int, 7);
}

TEST_F(ComputeTest, ReadbackRequestedBetweenFramesIsDoneInTheNextFrame) {
  Device().SetThreadCount(1);
  ComputeBuffer buffer(1);
  // No frame is running when this is asked, so the next frame to start is already a later one and
  // may finish the request.
  auto request = Device().RequestReadback(buffer);
  EXPECT_FALSE(request->Done());
  Frames(1);
  EXPECT_TRUE(request->Done());
}

TEST_F(ComputeTest, ReadbackErrorsCompleteTheRequestWithoutData) {
  Device().SetThreadCount(1);
  ComputeBuffer buffer(2);
  std::vector<std::int32_t> data{5, 6};
  buffer.SetData(data);
  // The injected error applies to the next request alone: the first one below fails with this
  // text, while the second, from the same buffer, gets its data.
  Device().InjectReadbackError("device lost");
  auto failed = Device().RequestReadback(buffer);
  auto next = Device().RequestReadback(buffer);
  ComputeBuffer released(1);
  released.Release();
  // Even for a released buffer a request object comes back. The failure is reported through it
  // once it is done, so callers can handle all errors in one place.
  auto ofReleased = Device().RequestReadback(released);
  EXPECT_FALSE(failed->HasError());  // not done yet
  Frames(1);
  ASSERT_TRUE(failed->Done());
  EXPECT_TRUE(failed->HasError());
  EXPECT_EQ(failed->Error(), "device lost");
  EXPECT_TRUE(failed->GetData().empty());
  ASSERT_TRUE(next->Done());
  EXPECT_FALSE(next->HasError());
  EXPECT_EQ(next->GetData().size(), 2u);
  ASSERT_TRUE(ofReleased->Done());
  EXPECT_TRUE(ofReleased->HasError());
}

TEST_F(ComputeTest, ReadbackOutlivesItsBufferAndTheDevice) {
  Device().SetThreadCount(3);
  std::shared_ptr<ReadbackRequest> request;
  {
    ComputeBuffer buffer(4096);
    request = Device().RequestReadback(buffer);
    // Released straight after the request, while the copying thread may not have reached it yet.
    // The request must not depend on the buffer's storage remaining.
    buffer.Release();
  }
  runtime.reset();  // the device goes with its runtime; the copy must have finished safely
  // The test's own pointer must be the last one, so neither the destroyed device nor its copying
  // thread may still hold the request.
  EXPECT_EQ(request.use_count(), 1);
}

TEST_F(ComputeTest, ThreadCountOutsideTheRangeIsRejected) {
  ExpectErrors();
  // A valid count comes first, so the final check can tell that both bad values were refused and
  // not adjusted to the nearest limit.
  Device().SetThreadCount(2);
  Device().SetThreadCount(0);
  Device().SetThreadCount(ComputeDevice::MAX_THREADS + 1);
  EXPECT_EQ(Device().ThreadCount(), 2);
  EXPECT_EQ(log.CountErrors(), 2u);
}

}  // namespace
}  // namespace Engine::Compute

namespace Engine::Compute {
namespace {

TEST_F(ComputeTest, RunsOfGroupsGiveTheSameThreadsPixelsAndCountsAsSingleGroups) {
  // Twins that differ only in GroupRuns: every thread writes its own ids and adds to a counter.
  auto body = [](KernelGroup& g) {
    // The accessors are fetched once for each call of the body. With GroupRuns set, one call can
    // cover several groups, and ForEachThread then has to visit the threads of all of them with
    // the right ids.
    TextureAccess out = g.Texture(0);
    BufferAccess count = g.Buffer(0);
    g.ForEachThread([&](UInt3 id, UInt3 local) {
      out.Write(static_cast<int>(id.X), static_cast<int>(id.Y),
                Rgba8{static_cast<std::uint8_t>(id.X), static_cast<std::uint8_t>(id.Y),
                      static_cast<std::uint8_t>(local.X), 255});
      count.Add(0, 1);
    });
  };
  KernelSet set("RunTest");
  set.Add({.Name = "Single", .ThreadGroupSize = {4, 2, 1}, .Buffers = {"Count"}, .Textures = {"Out"}, .Run = body});
  set.Add({.Name = "Runs",
           .ThreadGroupSize = {4, 2, 1},
           .Buffers = {"Count"},
           .Textures = {"Out"},
           .GroupRuns = true,
           .Run = body});
  if (!KernelRegistry::Global().Find("RunTest")) {
    ASSERT_TRUE(KernelRegistry::Global().Register(std::move(set)));
  }
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    Device().SetThreadCount(threads);
    ComputeShader shader("RunTest");
    std::shared_ptr<ComputeTexture> textures[2];
    ComputeBuffer counts[2] = {ComputeBuffer(1), ComputeBuffer(1)};
    for (int k = 0; k < 2; ++k) {
      textures[k] = std::make_shared<ComputeTexture>(150, 9);  // the last groups reach past the edges
      shader.SetTexture(k, "Out", textures[k]);
      shader.SetBuffer(k, "Count", counts[k]);
      // 38 groups of 4 make 152 columns for a width of 150, and 5 groups of 2 make 10 rows for a
      // height of 9, so edge groups are part of the comparison.
      ASSERT_TRUE(shader.Dispatch(k, 38, 5, 1));
    }
    EXPECT_TRUE(std::equal(textures[0]->Pixels().begin(), textures[0]->Pixels().end(), textures[1]->Pixels().begin()));
    // The third channel holds the position within the group: column 149 is 37 * 4 + 1, so local X
    // is 1. A body that counted along the whole run would give a different number here.
    EXPECT_EQ(textures[0]->GetPixel(149, 8), (Rgba8{149, 8, 1, 255}));
    EXPECT_EQ(textures[0]->DirtyRect(), textures[1]->DirtyRect());
    std::int32_t single = 0, runs = 0;
    counts[0].GetData(std::span<std::int32_t>(&single, 1));
    counts[1].GetData(std::span<std::int32_t>(&runs, 1));
    // Every thread adds to the counter, including those whose pixel lies outside the texture: 152
    // * 10 = 1520, against 1350 pixels.
    EXPECT_EQ(single, 38 * 4 * 5 * 2);
    EXPECT_EQ(runs, single);
  }
}

}  // namespace
}  // namespace Engine::Compute
