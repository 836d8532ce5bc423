/*
 * Holds the one reallocation routine behind `Vector` for every element type, and the single
 * compiled copy of `Vector<char>`.
 */
#include "base/vocabulary.h"

namespace quillon::vector_storage {

void* grow(void* data, std::size_t size, std::size_t& capacity, std::size_t needed,
           std::size_t element_size, Relocate relocate, bool exact) {
  // Half the address space at most, so that byte counts never overflow.
  const std::size_t max_capacity = static_cast<std::size_t>(-1) / element_size / 2;
  std::size_t fresh_capacity = needed;
  if (!exact) {
    // Compared before multiplying, so doubling cannot wrap; a full array of 8 asked for 9 gets 16.
    const std::size_t doubled = capacity > max_capacity / 2 ? max_capacity : 2 * capacity;
    if (doubled > fresh_capacity) fresh_capacity = doubled;
    if (fresh_capacity < 8) fresh_capacity = 8;
  }
  if (fresh_capacity > max_capacity) throw std::bad_alloc();
  const std::size_t bytes = fresh_capacity * element_size;
  // Allocated before the old array is touched, so a throw here leaves the vector as it was.
  void* fresh = ::operator new(bytes);
  if (size != 0) {
    if (relocate == nullptr) {
      copy_bytes(fresh, data, size * element_size);
    } else {
      relocate(fresh, data, size);
    }
  }
  ::operator delete(data);
  capacity = fresh_capacity;
  return fresh;
}

}  // namespace quillon::vector_storage

namespace quillon {

template class Vector<char>;

}  // namespace quillon
