/*
 * Storage for growable arrays handled as raw bytes: callers pass the element size and the
 * callbacks that move or destroy elements, so one compiled copy serves different element types.
 * Appends that find too little space go through `room_for` to `grow`, which replaces the array,
 * while `release` and the moves leave an empty state that can be filled again. Text is built on
 * the same storage, as a vector of characters.
 */
#include "base/vocabulary.h"

namespace quillon {

VectorStorage::VectorStorage(VectorStorage&& other) noexcept
    : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
  other.data_ = nullptr;
  other.size_ = 0;
  other.capacity_ = 0;
}

void VectorStorage::take(VectorStorage& other, vector_storage::Destroy destroy) noexcept {
  // Without this test, a self-move would free the array it is about to take.
  if (this == &other) return;
  release(destroy);
  data_ = other.data_;
  size_ = other.size_;
  capacity_ = other.capacity_;
  other.data_ = nullptr;
  other.size_ = 0;
  other.capacity_ = 0;
}

void VectorStorage::destroy_all(vector_storage::Destroy destroy) noexcept {
  if (destroy != nullptr && size_ != 0) destroy(data_, size_);
  size_ = 0;
}

void VectorStorage::release(vector_storage::Destroy destroy) noexcept {
  destroy_all(destroy);
  ::operator delete(data_);
  data_ = nullptr;
  capacity_ = 0;
}

void VectorStorage::grow(std::size_t needed, std::size_t element_size,
                         vector_storage::Relocate relocate, bool exact) {
  // Half the address space at most, so that byte counts never overflow.
  const std::size_t max_capacity = static_cast<std::size_t>(-1) / element_size / 2;
  std::size_t fresh_capacity = needed;
  if (!exact) {
    // A full array of 8 that needs 9 gets 16; one that needs 28 gets 28, as doubling falls short.
    // An empty one that needs 1 gets the minimum of 8.
    const std::size_t doubled =
        capacity_ > max_capacity / 2 ? max_capacity : 2 * capacity_;
    if (doubled > fresh_capacity) fresh_capacity = doubled;
    if (fresh_capacity < 8) fresh_capacity = 8;
  }
  if (fresh_capacity > max_capacity) throw std::bad_alloc();
  // Both throws come before any member changes, so a failed growth leaves the array as it was.
  void* fresh = ::operator new(fresh_capacity* element_size);
  if (size_ != 0) {
    if (relocate == nullptr) {
      copy_bytes(fresh, data_, size_ * element_size);
    } else {
      relocate(fresh, data_, size_);
    }
  }
  ::operator delete(data_);
  data_ = fresh;
  capacity_ = fresh_capacity;
}

void VectorStorage::reserve(std::size_t capacity, std::size_t element_size,
                            vector_storage::Relocate relocate) {
  if (capacity > capacity_) grow(capacity, element_size, relocate, true);
}

const void* VectorStorage::room_for(const void* values, std::size_t count,
                                    std::size_t element_size,
                                    vector_storage::Relocate relocate) {
  // `size_` never exceeds `capacity_`, so the subtraction cannot wrap, as adding `count` to
  // `size_` could.
  if (count <= capacity_ - size_) return values;
  const auto* bytes = static_cast<const unsigned char*>(values);
  const auto* begin = static_cast<const unsigned char*>(data_);
  const bool inside =
      begin != nullptr && bytes >= begin && bytes < begin + size_ * element_size;
  // Growing frees the old array, so a source inside it is remembered as a byte offset and found
  // again in the new one.
  const std::size_t offset = inside ? static_cast<std::size_t>(bytes - begin) : 0;
  grow(size_ + count, element_size, relocate, false);
  return inside ? static_cast<const unsigned char*>(data_) + offset : values;
}

void* VectorStorage::push_bytes(const void* value, std::size_t element_size) {
  // The null callback makes growth copy bytes, so this is only for elements that are trivially
  // copyable.
  if (size_ == capacity_) value = room_for(value, 1, element_size, nullptr);
  void* slot = static_cast<unsigned char*>(data_) + size_ * element_size;
  copy_bytes(slot, value, element_size);
  ++size_;
  return slot;
}

void VectorStorage::append_bytes(const void* values, std::size_t count,
                                 std::size_t element_size) {
  // An empty source may have a null pointer, which must not reach the byte copy.
  if (count == 0) return;
  if (count > capacity_ - size_) values = room_for(values, count, element_size, nullptr);
  copy_bytes(static_cast<unsigned char*>(data_) + size_ * element_size, values,
             count * element_size);
  size_ += count;
}

template char& Vector<char>::push_copy(const char&);

String::String(StringView text) { append(text); }

String::String(const char* text) { append(text); }

String& String::append_decimal(std::uint64_t number) {
  // The largest 64-bit value has 20 digits.
  char digits[20];
  std::size_t count = 0;
  // Digits come out lowest first: 305 is stored as 5, 0, 3 and appended backwards. Testing at the
  // end gives zero its one digit.
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (count > 0) chars_.push_back(digits[--count]);
  return *this;
}

String operator+(String left, StringView right) {
  // `append` returns an lvalue reference, so without the move the result would be a copy of the
  // buffer.
  return quillon::move(left.append(right));
}

void internal_error(const char* what) { throw InternalError{what}; }

}  // namespace quillon
