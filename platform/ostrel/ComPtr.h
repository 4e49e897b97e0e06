// ComPtr: one counted reference to a COM interface, released when the owner goes. Whether a raw
// pointer's reference is taken over or shared is said at the point of use (Adopt / Share), since
// both happen: out parameters hand over a reference, in parameters only lend one.
#pragma once

#include <cstddef>
#include <utility>

#include "sysrt/Com.h"

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}  // NOLINT: a null reference reads naturally as nullptr

  // Takes over a reference the caller already holds (an out parameter's result).
  static ComPtr Adopt(T* pointer) {
    ComPtr result;
    result.pointer_ = pointer;
    return result;
  }
  // Adds a reference of its own to a borrowed pointer (an in parameter).
  static ComPtr Share(T* pointer) {
    if (pointer) pointer->AddRef();
    return Adopt(pointer);
  }

  ComPtr(const ComPtr& other) : pointer_(other.pointer_) {
    if (pointer_) pointer_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  T* Get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  void Reset() {
    if (T* old = std::exchange(pointer_, nullptr)) old->Release();
  }
  // The slot for an out parameter; whatever was held before is released first.
  T** Put() {
    Reset();
    return &pointer_;
  }
  // Hands the reference to the caller (to return it through an out parameter).
  T* Detach() { return std::exchange(pointer_, nullptr); }

  // Another interface of the same object, or null when the object does not implement it.
  template <class U>
  ComPtr<U> As(const GUID& iid) const {
    ComPtr<U> result;
    if (pointer_ && FAILED(pointer_->QueryInterface(iid, reinterpret_cast<void**>(result.Put())))) result.Reset();
    return result;
  }

 private:
  T* pointer_ = nullptr;
};
