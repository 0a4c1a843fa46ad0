#pragma once
// The one place that includes the coroutine library. libc++ before 14 (the web build's) only has
// <experimental/coroutine>; its names are brought into std so task code spells them the same way
// on every toolchain. Never include <coroutine> directly.

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#else
#include <coroutine>
#endif
