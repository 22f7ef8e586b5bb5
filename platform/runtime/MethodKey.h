// Identity of a member-function pointer, so a delayed call or a subscription can be found again by the
// method it names.
#pragma once

#include <cstring>
#include <typeinfo>

namespace mc {

struct MethodKey {
  const std::type_info* type = nullptr;
  unsigned char bytes[2 * sizeof(void*)] = {};

  template <class M>
  static MethodKey Of(M method) {
    static_assert(sizeof(M) <= sizeof(bytes), "member-function pointer too large");
    MethodKey key;
    key.type = &typeid(M);
    std::memcpy(key.bytes, &method, sizeof(M));
    return key;
  }

  bool IsSet() const { return type != nullptr; }
  bool operator==(const MethodKey& o) const {
    return type == o.type && (type == nullptr || (*type == *o.type && std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0));
  }
};

}  // namespace mc
