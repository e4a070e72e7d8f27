#pragma once

// Owner of one COM interface reference, released when the owner goes. Every reference a ComPtr
// holds is counted process-wide (LiveComObjectCount), so a soak test can see COM objects that
// outlive their work: the platform's own GDI/COM resource counters are not available under Wine.

#include <unknwn.h>

#include <atomic>
#include <utility>

namespace glimm {

namespace detail {
inline std::atomic<long> liveComReferences{0};
}

// References currently held by ComPtr objects in this process.
inline long LiveComObjectCount() { return detail::liveComReferences.load(); }

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { Reset(); }
  ComPtr(const ComPtr& other) : p_(other.p_) { AddRefHeld(); }
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(const ComPtr& other) {
    if (this != &other) {
      ComPtr copy(other);
      Swap(copy);
    }
    return *this;
  }
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }

  // Takes over a reference that the caller owns.
  static ComPtr Adopt(T* raw) {
    ComPtr out;
    out.p_ = raw;
    if (raw) ++detail::liveComReferences;
    return out;
  }

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

  void Reset() {
    if (p_) {
      std::exchange(p_, nullptr)->Release();
      --detail::liveComReferences;
    }
  }

  // For out-parameters: `factory->CreateStream(stream.Put())`. The reference the call stores is
  // counted when the expression ends.
  class OutParam {
   public:
    explicit OutParam(ComPtr& owner) : owner_(owner) {}
    ~OutParam() {
      if (owner_.p_) ++detail::liveComReferences;
    }
    OutParam(const OutParam&) = delete;
    OutParam& operator=(const OutParam&) = delete;
    operator T**() { return &owner_.p_; }
    operator void**() { return reinterpret_cast<void**>(&owner_.p_); }

   private:
    ComPtr& owner_;
  };
  OutParam Put() {
    Reset();
    return OutParam(*this);
  }

  // Another interface of the same object, or an empty ComPtr.
  template <typename U>
  ComPtr<U> As() const {
    ComPtr<U> out;
    if (p_) p_->QueryInterface(__uuidof(U), out.Put());
    return out;
  }

 private:
  void AddRefHeld() {
    if (p_) {
      p_->AddRef();
      ++detail::liveComReferences;
    }
  }
  void Swap(ComPtr& other) { std::swap(p_, other.p_); }

  T* p_ = nullptr;
};

}  // namespace glimm
