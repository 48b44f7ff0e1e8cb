#pragma once
// Callback<R(Args...)>: one callable kept by value, called and destroyed; moved, never copied.
// The usual handler (a lambda holding a pointer or two, a member function with its object, a plain
// function) lives inside the callback; anything larger, or anything that is not a plain copy of
// bytes, lives on the heap. Each kind of callable adds only its own call (and, on the heap, its
// delete) to the program: there is no copying, no asking for the target and no type information.
//
//   Callback<void(int)> onCount = [this](int n) { Show(n); };
//   if (onCount) onCount(3);
//   Callback<void(int)> kept = std::move(onCount);  // onCount is empty now
//
// An empty std::function, a null function pointer or an empty Callback of another signature makes
// an empty callback: "if (onDone) onDone();" keeps meaning "if someone asked".
//
// For a handler several owners share, use SharedCallback (below) or hold the Callback in a
// shared_ptr (Event does).

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace quiver {

template <class Signature>
class Callback;
template <class Signature>
class SharedCallback;

namespace callback_detail {

// The callables that can be empty themselves: wrapping one of those keeps it empty.
template <class F>
struct IsWrapper : std::false_type {};
template <class S>
struct IsWrapper<std::function<S>> : std::true_type {};
template <class S>
struct IsWrapper<Callback<S>> : std::true_type {};
template <class S>
struct IsWrapper<SharedCallback<S>> : std::true_type {};

template <class F>
bool IsEmpty(const F& callable) noexcept {
  if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F>) {
    return callable == nullptr;
  } else if constexpr (IsWrapper<F>::value) {
    return !callable;
  } else {
    return false;
  }
}

}  // namespace callback_detail

template <class R, class... Args>
class Callback<R(Args...)> {
  // A member function pointer and its object fit (three pointers on every platform we build).
  static constexpr size_t INLINE_BYTES = 3 * sizeof(void*);

  template <class F>
  static constexpr bool KEPT_INLINE = sizeof(F) <= INLINE_BYTES && alignof(F) <= alignof(void*) &&
                                      std::is_trivially_copyable_v<F>;

 public:
  Callback() noexcept = default;
  Callback(std::nullptr_t) noexcept {}  // NOLINT: empty, as a null std::function

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, Callback> && std::is_invocable_r_v<R, D&, Args...>>>
  Callback(F&& callable) {  // NOLINT: a lambda converts, as to std::function
    if (callback_detail::IsEmpty<D>(callable)) return;
    if constexpr (KEPT_INLINE<D>) {
      ::new (static_cast<void*>(_storage)) D(std::forward<F>(callable));
      _call = [](void* storage, Args&&... args) -> R {
        return Invoke(*std::launder(static_cast<D*>(storage)), std::forward<Args>(args)...);
      };
    } else {
      D* held = new D(std::forward<F>(callable));
      std::memcpy(_storage, &held, sizeof(held));
      _call = [](void* storage, Args&&... args) -> R {
        return Invoke(*HeldIn<D>(storage), std::forward<Args>(args)...);
      };
      _destroy = [](void* storage) { delete HeldIn<D>(storage); };
    }
  }

  Callback(Callback&& other) noexcept { Take(other); }
  Callback& operator=(Callback&& other) noexcept {
    if (this != &other) {
      Reset();
      Take(other);
    }
    return *this;
  }
  Callback& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  Callback(const Callback&) = delete;
  Callback& operator=(const Callback&) = delete;
  ~Callback() { Reset(); }

  explicit operator bool() const noexcept { return _call != nullptr; }

  // Calls the callable; the callback must not be empty.
  R operator()(Args... args) const { return _call(const_cast<unsigned char*>(_storage), std::forward<Args>(args)...); }

 private:
  template <class D>
  static D* HeldIn(void* storage) {
    D* held = nullptr;
    std::memcpy(&held, storage, sizeof(held));
    return held;
  }

  template <class D, class... Given>
  static R Invoke(D& callable, Given&&... args) {
    if constexpr (std::is_void_v<R>) {
      std::invoke(callable, std::forward<Given>(args)...);
    } else {
      return std::invoke(callable, std::forward<Given>(args)...);
    }
  }

  // Both kinds move as bytes: inline ones are plain copies of bytes, heap ones are a pointer.
  void Take(Callback& other) noexcept {
    std::memcpy(_storage, other._storage, INLINE_BYTES);
    _call = other._call;
    _destroy = other._destroy;
    other._call = nullptr;
    other._destroy = nullptr;
  }

  void Reset() noexcept {
    if (_destroy) _destroy(_storage);
    _call = nullptr;
    _destroy = nullptr;
  }

  alignas(void*) unsigned char _storage[INLINE_BYTES] = {};
  R (*_call)(void*, Args&&...) = nullptr;
  void (*_destroy)(void*) = nullptr;
};

// SharedCallback<R(Args...)>: a Callback that several owners hold; copying it shares the one
// callable. A handler that is kept and called again, and whose call may replace it (a popup's
// onClosed that shows the popup again), is called through a copy, so the running callable lives
// until its call returns.
template <class R, class... Args>
class SharedCallback<R(Args...)> {
 public:
  SharedCallback() noexcept = default;
  SharedCallback(std::nullptr_t) noexcept {}  // NOLINT: empty, as a null std::function

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, SharedCallback> && std::is_invocable_r_v<R, D&, Args...>>>
  SharedCallback(F&& callable) {  // NOLINT: a lambda or a Callback converts
    Callback<R(Args...)> held(std::forward<F>(callable));
    if (held) _held = std::make_shared<const Callback<R(Args...)>>(std::move(held));
  }

  explicit operator bool() const noexcept { return _held != nullptr; }

  // Calls the callable; the callback must not be empty.
  R operator()(Args... args) const { return (*_held)(std::forward<Args>(args)...); }

 private:
  std::shared_ptr<const Callback<R(Args...)>> _held;
};

}  // namespace quiver
