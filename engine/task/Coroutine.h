#pragma once
// Picks the coroutine header the standard library has: <coroutine> (libstdc++) or
// <experimental/coroutine> (libc++ 13 in the web build). Use quiver::coro::... everywhere.

#if __has_include(<coroutine>)
#include <coroutine>
namespace quiver::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace quiver::coro
#else
#include <experimental/coroutine>
namespace quiver::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace quiver::coro
#endif
