#pragma once
// ComponentType: what a component is, for look-ups by type without the language's run-time type
// information (the web build can then leave it out).
//
// Every component class has one ComponentType, made on first use: TypeOf<T>() is the same address
// wherever it is asked for. A component remembers the type it was added as (Node::AddComponent<T>),
// and a look-up for Q matches it when Q is that type or one of the declared look-up bases above it.
//
// Only a class that callers look up through (GetComponent<Collider>() finding a CapsuleCollider)
// declares itself, once, with the class it derives from; its subclasses need nothing:
//
//   class Collider : public Component {
//    public:
//     QUIVER_LOOKUP_BASE(Collider, Component)
//
// A base that does not declare itself is not found through: GetComponent<Base>() then only finds
// components added as Base. Debug builds with run-time type information check every look-up against
// the language's own cast and stop at one that the declarations miss.

#include <type_traits>

namespace quiver {

class Component;

struct ComponentType {
  const ComponentType* Base = nullptr;  // the nearest declared look-up base above, if any
};

// Inside the class body of a look-up base: Self is the class, Parent the class it derives from.
#define QUIVER_LOOKUP_BASE(Self, Parent) \
  using LookupBase = Self;               \
  using LookupBaseParent = Parent;

namespace detail {

template <class T, class = void>
struct LookupBaseOf {
  using Type = void;
};
template <class T>
struct LookupBaseOf<T, std::void_t<typename T::LookupBase>> {
  using Type = typename T::LookupBase;
};

template <class T>
const ComponentType* BaseTypeOf();

}  // namespace detail

template <class T>
[[nodiscard]] const ComponentType* TypeOf() {
  static const ComponentType type{detail::BaseTypeOf<T>()};
  return &type;
}

namespace detail {

template <class T>
const ComponentType* BaseTypeOf() {
  using Declared = typename LookupBaseOf<T>::Type;
  if constexpr (std::is_void_v<Declared>) {
    return nullptr;
  } else if constexpr (!std::is_same_v<Declared, T>) {
    return TypeOf<Declared>();  // a subclass of a declared base: found through that base
  } else {
    using Above = typename LookupBaseOf<typename T::LookupBaseParent>::Type;  // the declaring class: on up
    if constexpr (std::is_void_v<Above>)
      return nullptr;
    else
      return TypeOf<Above>();
  }
}

}  // namespace detail

// Whether a component of type `actual` is found by a look-up for `wanted`.
[[nodiscard]] inline bool IsOfType(const ComponentType* actual, const ComponentType* wanted) {
  for (const ComponentType* t = actual; t; t = t->Base) {
    if (t == wanted) return true;
  }
  return false;
}

}  // namespace quiver
