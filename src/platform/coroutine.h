#pragma once
// The one place that includes the coroutine header: a WebAssembly toolchain with only the
// experimental header can switch here without touching the rest of the game.
#if __has_include(<coroutine>)
#include <coroutine>
namespace pw::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace pw::coro
#else
#include <experimental/coroutine>
namespace pw::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace pw::coro
#endif
