// Weak handles to scene objects and components: a handle reads as none once its target is destroyed.
#pragma once

#include <memory>

namespace mc {

// Every object and component owns a life token; handles watch it. The token is reset on destroy, so
// every copy of a handle to the destroyed thing tests false from then on.
using LifeToken = std::shared_ptr<const int>;

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* ptr, const LifeToken& life) : ptr_(ptr), life_(life) {}
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  T* Get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Ref(); }

  template <class U>
  bool operator==(const Ref<U>& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::weak_ptr<const int> life_;
};

}  // namespace mc
