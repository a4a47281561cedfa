#pragma once
/// Transient<T>: a member that a copy of its owner does not take over.
///
/// Components are instantiated from templates by their copy constructors, and records are
/// copied as values, so a class with defaulted copies copies every field. Runtime state (a
/// closing mark, a pending routine, drag state, caches) is wrapped in Transient: copying or
/// copy-assigning it gives a default-constructed T, whatever the source held (so `a = b` between
/// two Transients clears `a`; write `a = *b` to take the value). A move keeps the value. State whose fresh value is not T{} goes into a small struct with member initialisers,
/// wrapped as a whole.
///
///     eng::Transient<bool> closing_;          // a copied popup is not closing
///     closing_ = true;  if (closing_) ...     // reads and writes as a T

#include <type_traits>
#include <utility>

namespace eng {

template <class T>
class Transient {
public:
    Transient() = default;
    Transient(T value) noexcept(std::is_nothrow_move_constructible_v<T>) : value_(std::move(value)) {}
    Transient(const Transient&) noexcept(std::is_nothrow_default_constructible_v<T>) : value_() {}
    Transient(Transient&&) noexcept(std::is_nothrow_move_constructible_v<T>) = default;
    Transient& operator=(const Transient&) {
        value_ = T();
        return *this;
    }
    Transient& operator=(Transient&&) noexcept(std::is_nothrow_move_assignable_v<T>) = default;
    Transient& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }

    T& operator*() noexcept { return value_; }
    const T& operator*() const noexcept { return value_; }
    T* operator->() noexcept { return &value_; }
    const T* operator->() const noexcept { return &value_; }
    operator T&() noexcept { return value_; }
    operator const T&() const noexcept { return value_; }

private:
    T value_{};
};

}  // namespace eng
