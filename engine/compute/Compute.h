#pragma once
// Compute: the contract of GPU compute, run on the CPU.
//
// Kernels are C++ functions registered under a kernel-set name (KernelRegistry, KernelSet); a
// ComputeShader asset names its set ("_kernelSet") and holds the bindings: buffers and textures
// bound by name per kernel, and int, float and vector values shared by its kernels. A dispatch
// runs thread groups over the runtime's ComputeDevice worker threads and returns when they are
// done; the result is the same at any thread count because kernels write only their own elements
// or add atomically (KernelSet.h). With one thread, and in builds without threads (the web
// build), everything runs inline on the calling thread.
//
// Ownership: the creator owns ComputeBuffers (a shader binds them weakly; a released buffer fails
// the next dispatch). ComputeTextures are shared between their owner, the shaders that bind them
// and the renderer, which uploads each texture's dirty rectangle (ComputeTexture::TakeDirtyRect).
// A ReadbackRequest is shared by the device and the caller; poll Done() once per frame and read
// GetData() then. The KernelGroup a kernel receives is valid only inside that call.
//
// Cost: a kernel reads its resources and values by slot (KernelGroup::Texture(0), Vector(0)),
// resolved once per dispatch from the names it declares (Buffers, Textures, Values); the by-name
// calls still work but search per group. Kernels that touch only their own threads' pixels
// declare GroupRuns and are called once per run of up to 32 groups along x. Counters every group
// adds to use BufferAccess::Add (summed per worker) rather than AtomicAdd.
//
// Asynchronous read-back: ComputeDevice::RequestReadback copies the buffer on a worker thread and
// the request turns done at the start of a later frame (never the frame it was made in). The main
// thread never waits for that thread: a write that comes first makes the copy itself. Tests
// inject failures with ComputeDevice::InjectReadbackError and hold or finish the copies with
// ComputeDevice::HoldCopies / FinishCopies.

#include "engine/compute/ComputeBuffer.h"
#include "engine/compute/ComputeDevice.h"
#include "engine/compute/ComputeShader.h"
#include "engine/compute/ComputeTexture.h"
#include "engine/compute/KernelSet.h"
#include "engine/compute/ReadbackRequest.h"
#include "engine/compute/SampleKernels.h"
