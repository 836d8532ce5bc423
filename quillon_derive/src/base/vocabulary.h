// The core's vocabulary: a view of text, a span, a growable array, a text
// buffer and a tagged union.
//
// Why its own: every user of the derive compiles the core once per clean
// build, before the derive can run. With the standard library's <string>,
// <string_view>, <vector>, <span> and <variant>, nine tenths of each unit's
// preprocessed text was those headers, and most of a compile was parsing
// them and instantiating their templates. These types do only what the core
// needs, on <cstddef>, <cstdint>, <new> and <initializer_list>, which cost
// little.
// They convert to and from the standard types at the edges (tests, tools).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>

namespace quillon {

// What the core throws when an output outgrows its 32-bit counts, or when
// it is used against its own rules; `std::bad_alloc` is the other exception.
struct InternalError {
  const char* what;
};

// Out of line, so that the code of a throw is compiled once.
[[noreturn]] void internal_error(const char* what);

// ------------------------------------------------------ moves and type tests
// The few pieces of <utility> and <type_traits> the core uses. <utility>
// alone brings <type_traits>, <compare>, <concepts> and the pair into every
// unit, which was a tenth of the smaller units' compile. Always inlined, so
// that the units compiled at -O0 pay no call for a cast, as they do not for
// `std::move`. Called qualified, so that argument-dependent lookup never
// pairs them with the standard ones in code that includes both.

template <typename T>
struct RemoveReference {
  using type = T;
};
template <typename T>
struct RemoveReference<T&> {
  using type = T;
};
template <typename T>
struct RemoveReference<T&&> {
  using type = T;
};

template <typename T>
struct RemoveConst {
  using type = T;
};
template <typename T>
struct RemoveConst<const T> {
  using type = T;
};

// The type of a value behind a reference, without `const`: what `auto`
// deduces from it.
template <typename T>
using Plain = typename RemoveConst<typename RemoveReference<T>::type>::type;

template <typename A, typename B>
inline constexpr bool same_type = false;
template <typename A>
inline constexpr bool same_type<A, A> = true;

// `count` bytes from `from` to `to`, which do not overlap. cl.exe (but not
// clang-cl) may lack `__builtin_memcpy`, and the core includes no <cstring>.
[[gnu::always_inline]] inline void copy_bytes(void* to, const void* from,
                                              std::size_t count) {
#if defined(_MSC_VER) && !defined(__clang__)
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  for (std::size_t i = 0; i < count; ++i) out[i] = in[i];
#else
  __builtin_memcpy(to, from, count);
#endif
}

template <typename T>
[[gnu::always_inline]] constexpr typename RemoveReference<T>::type&& move(
    T&& value) noexcept {
  return static_cast<typename RemoveReference<T>::type&&>(value);
}

template <typename T>
[[gnu::always_inline]] constexpr T&& forward(
    typename RemoveReference<T>::type& value) noexcept {
  return static_cast<T&&>(value);
}

// Sets `target` to `value` and returns what it held.
template <typename T, typename U>
constexpr T exchange(T& target, U&& value) {
  T old = quillon::move(target);
  target = quillon::forward<U>(value);
  return old;
}

// ---------------------------------------------------------------- StringView

class StringView {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  [[gnu::always_inline]] constexpr StringView() = default;
  [[gnu::always_inline]] constexpr StringView(const char* data, std::size_t size)
      : data_(data), size_(size) {}
  // The length of a literal is folded at compile time, even in the units
  // compiled without optimisation.
  [[gnu::always_inline]] constexpr StringView(const char* text)
      : data_(text), size_(__builtin_strlen(text)) {}
  // From any text with `data()` and `size()`: `std::string`, `String`, ...
  template <typename Text>
  requires requires(const Text& text) {
    static_cast<const char*>(text.data());
    static_cast<std::size_t>(text.size());
  }
  constexpr StringView(const Text& text) : data_(text.data()), size_(text.size()) {}
  // To the standard string types, for code outside the core.
  template <typename Standard>
  requires requires { typename Standard::traits_type; }
  operator Standard() const { return Standard(data_, size_); }

  // The accessors are always inlined: the units compiled without
  // optimisation compare and scan text with them on every token.
  [[gnu::always_inline]] constexpr const char* data() const { return data_; }
  [[gnu::always_inline]] constexpr std::size_t size() const { return size_; }
  [[gnu::always_inline]] constexpr bool empty() const { return size_ == 0; }
  [[gnu::always_inline]] constexpr const char* begin() const { return data_; }
  [[gnu::always_inline]] constexpr const char* end() const { return data_ + size_; }
  [[gnu::always_inline]] constexpr char operator[](std::size_t index) const {
    return data_[index];
  }
  [[gnu::always_inline]] constexpr bool starts_with(StringView prefix) const {
    return prefix.size_ <= size_ && same_bytes(data_, prefix.data_, prefix.size_);
  }
  constexpr StringView substr(std::size_t at, std::size_t count = npos) const {
    if (at > size_) at = size_;
    if (count > size_ - at) count = size_ - at;
    return {data_ + at, count};
  }

  // Whether `count` bytes at `a` and `b` are equal: the library's comparison
  // where it runs, a loop where the compiler evaluates it.
  [[gnu::always_inline]] static constexpr bool same_bytes(const char* a, const char* b,
                                                          std::size_t count) {
    if (__builtin_is_constant_evaluated()) {
      for (std::size_t i = 0; i < count; ++i) {
        if (a[i] != b[i]) return false;
      }
      return true;
    }
    return count == 0 || __builtin_memcmp(a, b, count) == 0;
  }

 private:
  const char* data_ = "";
  std::size_t size_ = 0;
};

[[gnu::always_inline]] constexpr bool operator==(StringView a, StringView b) {
  return a.size() == b.size() && StringView::same_bytes(a.data(), b.data(), a.size());
}

// Printing for test frameworks and tools, without <ostream>.
template <typename Stream>
requires requires(Stream& stream, const char* data, long size) {
  stream.write(data, size);
}
Stream& operator<<(Stream& stream, StringView text) {
  stream.write(text.data(), static_cast<long>(text.size()));
  return stream;
}

// ---------------------------------------------------------------- Span

template <typename T>
class Span {
 public:
  [[gnu::always_inline]] constexpr Span() = default;
  [[gnu::always_inline]] constexpr Span(T* data, std::size_t size)
      : data_(data), size_(size) {}
  [[gnu::always_inline]] constexpr Span(T* begin, T* end)
      : data_(begin), size_(static_cast<std::size_t>(end - begin)) {}
  template <std::size_t N>
  [[gnu::always_inline]] constexpr Span(T (&array)[N]) : data_(array), size_(N) {}
  // From any contiguous range: `Vector`, `std::vector`, `std::span`, ...
  template <typename Range>
  requires requires(Range& range) {
    static_cast<T*>(range.data());
    static_cast<std::size_t>(range.size());
  }
  [[gnu::always_inline]] constexpr Span(Range&& range)
      : data_(range.data()), size_(range.size()) {}
  [[gnu::always_inline]] constexpr T* data() const { return data_; }
  [[gnu::always_inline]] constexpr std::size_t size() const { return size_; }
  [[gnu::always_inline]] constexpr bool empty() const { return size_ == 0; }
  [[gnu::always_inline]] constexpr T* begin() const { return data_; }
  [[gnu::always_inline]] constexpr T* end() const { return data_ + size_; }
  [[gnu::always_inline]] constexpr T& operator[](std::size_t index) const {
    return data_[index];
  }
  [[gnu::always_inline]] constexpr T& front() const { return data_[0]; }
  [[gnu::always_inline]] constexpr T& back() const { return data_[size_ - 1]; }
  [[gnu::always_inline]] constexpr Span subspan(std::size_t offset) const {
    return {data_ + offset, size_ - offset};
  }
  [[gnu::always_inline]] constexpr Span subspan(std::size_t offset,
                                                std::size_t count) const {
    return {data_ + offset, count};
  }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
};

// ---------------------------------------------------------------- Vector

// Whether copying the bytes of a `T` copies or moves it, and a `T` needs no
// destructor call: the elements `Vector` copies, grows and clears in bulk.
template <typename T>
inline constexpr bool bytes_copyable = __is_trivially_copyable(T);

namespace vector_storage {
// Moves `count` elements from `from` into the raw memory at `to` and
// destroys them at `from`; null where copying the bytes does both.
using Relocate = void (*)(void* to, void* from, std::size_t count);
// Destroys `count` elements at `data`; null where they need no destructor
// call.
using Destroy = void (*)(void* data, std::size_t count);

template <typename T>
void relocate(void* to, void* from, std::size_t count) {
  T* source = static_cast<T*>(from);
  for (std::size_t i = 0; i < count; ++i) {
    ::new (static_cast<T*>(to) + i) T(quillon::move(source[i]));
    source[i].~T();
  }
}

template <typename T>
void destroy(void* data, std::size_t count) {
  T* elements = static_cast<T*>(data);
  for (std::size_t i = 0; i < count; ++i) elements[i].~T();
}

template <typename T>
consteval Relocate relocate_of() {
  if constexpr (bytes_copyable<T>) {
    return nullptr;
  } else {
    return &relocate<T>;
  }
}

template <typename T>
consteval Destroy destroy_of() {
  if constexpr (bytes_copyable<T>) {
    return nullptr;
  } else {
    return &destroy<T>;
  }
}
}  // namespace vector_storage

// The untyped half of `Vector`: the array and its counts, and every member
// that needs no more of the element type than its size and the two
// callbacks above. Out of line, compiled once with the optimised unit
// (vocabulary.cpp) for every element type: a `Vector<T>` adds only
// forwarding members, always inlined, and the element-wise copies of a type
// whose bytes cannot be copied. The units compiled without optimisation
// would otherwise compile the same members again for each element type.
class VectorStorage {
 protected:
  [[gnu::always_inline]] VectorStorage() = default;
  // Takes what `other` holds and leaves it empty.
  VectorStorage(VectorStorage&& other) noexcept;
  VectorStorage(const VectorStorage&) = delete;
  VectorStorage& operator=(const VectorStorage&) = delete;

  // Frees what this holds, as `release`, and takes what `other` holds.
  void take(VectorStorage& other, vector_storage::Destroy destroy) noexcept;
  // Destroys every element; the capacity stays.
  void destroy_all(vector_storage::Destroy destroy) noexcept;
  // Destroys every element and frees the array.
  void release(vector_storage::Destroy destroy) noexcept;
  // Room for `needed` elements: exactly that many when `exact`, else at
  // least double the capacity.
  void grow(std::size_t needed, std::size_t element_size,
            vector_storage::Relocate relocate, bool exact);
  void reserve(std::size_t capacity, std::size_t element_size,
               vector_storage::Relocate relocate);
  // Appends a copy of the `element_size` bytes at `value`, which may lie in
  // this array, and returns where it went.
  void* push_bytes(const void* value, std::size_t element_size);
  // Appends copies of `count` elements of `element_size` bytes from
  // `values`, which may lie in this array.
  void append_bytes(const void* values, std::size_t count, std::size_t element_size);
  // Room for `count` more elements, growing as `push_bytes` does, and where
  // `values`, which may lie in this array, is then.
  const void* room_for(const void* values, std::size_t count, std::size_t element_size,
                       vector_storage::Relocate relocate);

  void* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// A growable array that doubles its capacity; elements are moved when it
// grows, and copied as bytes where they are trivially copyable. Throws
// `std::bad_alloc` when memory runs out.
template <typename T>
class Vector : VectorStorage {
 public:
  [[gnu::always_inline]] Vector() = default;
  Vector(const Vector& other) : VectorStorage() { append(other.data(), other.size()); }
  Vector(std::initializer_list<T> values) { append(values.begin(), values.size()); }
  [[gnu::always_inline]] Vector(Vector&& other) noexcept
      : VectorStorage(static_cast<VectorStorage&&>(other)) {}
  Vector& operator=(const Vector& other) {
    if (this != &other) {
      clear();
      append(other.data(), other.size());
    }
    return *this;
  }
  [[gnu::always_inline]] Vector& operator=(Vector&& other) noexcept {
    take(other, vector_storage::destroy_of<T>());
    return *this;
  }
  [[gnu::always_inline]] ~Vector() { release(vector_storage::destroy_of<T>()); }

  [[gnu::always_inline]] T* data() { return static_cast<T*>(data_); }
  [[gnu::always_inline]] const T* data() const { return static_cast<const T*>(data_); }
  [[gnu::always_inline]] std::size_t size() const { return size_; }
  [[gnu::always_inline]] std::size_t capacity() const { return capacity_; }
  [[gnu::always_inline]] bool empty() const { return size_ == 0; }
  [[gnu::always_inline]] T* begin() { return data(); }
  [[gnu::always_inline]] T* end() { return data() + size_; }
  [[gnu::always_inline]] const T* begin() const { return data(); }
  [[gnu::always_inline]] const T* end() const { return data() + size_; }
  [[gnu::always_inline]] T& operator[](std::size_t index) { return data()[index]; }
  [[gnu::always_inline]] const T& operator[](std::size_t index) const {
    return data()[index];
  }
  [[gnu::always_inline]] T& back() { return data()[size_ - 1]; }
  [[gnu::always_inline]] const T& back() const { return data()[size_ - 1]; }

  [[gnu::always_inline]] void reserve(std::size_t capacity) {
    VectorStorage::reserve(capacity, sizeof(T), vector_storage::relocate_of<T>());
  }
  [[gnu::always_inline]] void clear() { destroy_all(vector_storage::destroy_of<T>()); }
  void pop_back() { data()[--size_].~T(); }

  // A copy is a move where the bytes can be copied: one push for both.
  [[gnu::always_inline]] void push_back(const T& value) {
    if constexpr (bytes_copyable<T>) {
      push_copy(value);
    } else {
      emplace_back(value);
    }
  }
  [[gnu::always_inline]] void push_back(T&& value) {
    if constexpr (bytes_copyable<T>) {
      push_copy(value);
    } else {
      emplace_back(quillon::move(value));
    }
  }
  template <typename... Args>
  T& emplace_back(Args&&... args) {
    if (size_ == capacity_) {
      // `args` may refer into this array: build the value before moving it.
      T value(quillon::forward<Args>(args)...);
      grow(size_ + 1, sizeof(T), vector_storage::relocate_of<T>(), false);
      return *::new (data() + size_++) T(quillon::move(value));
    }
    return *::new (data() + size_++) T(quillon::forward<Args>(args)...);
  }
  // Appends copies of `count` elements from `values`, which may lie in
  // this array.
  [[gnu::always_inline]] void append(const T* values, std::size_t count) {
    if constexpr (bytes_copyable<T>) {
      append_bytes(values, count, sizeof(T));
    } else {
      append_copies(values, count);
    }
  }
  void append_copies(const T* values, std::size_t count) {
    values = static_cast<const T*>(
        room_for(values, count, sizeof(T), vector_storage::relocate_of<T>()));
    for (std::size_t i = 0; i < count; ++i) ::new (data() + size_ + i) T(values[i]);
    size_ += count;
  }
  // Typed, so that the optimised unit's pushes of tokens and characters,
  // once per output token, copy a fixed size; growing is shared.
  T& push_copy(const T& value) {
    if (size_ == capacity_) return *static_cast<T*>(push_bytes(&value, sizeof(T)));
    T* slot = data() + size_++;
    copy_bytes(slot, &value, sizeof(T));
    return *slot;
  }
  // Grows or shrinks to `size` elements, new ones value-initialised. A
  // template, so that a `Vector` of a type without a default constructor
  // can still be compiled whole.
  template <typename Element = T>
  void resize(std::size_t size) {
    reserve(size);
    while (size_ > size) pop_back();
    while (size_ < size) ::new (data() + size_++) Element();
  }
};

// The push of `Vector<char>` and `Vector<Token>`, which every unit uses, is
// compiled once, with the optimised unit (vocabulary.cpp, token_stream.cpp),
// which needs it on its hot paths anyway: the units compiled without
// optimisation call that copy. Nothing else of the class is instantiated
// there: the `-Og` unit pays several times what an `-O0` unit pays for a
// function, so a member it does not use itself costs more there than in
// each unit that uses it.
extern template char& Vector<char>::push_copy(const char&);

// ---------------------------------------------------------------- String

// Owned text that grows: messages and the C interface's text buffer.
class String {
 public:
  String() = default;
  // The constructors from text, `append_decimal` and `operator+` are
  // compiled once, with the optimised unit (vocabulary.cpp).
  String(StringView text);
  String(const char* text);

  const char* data() const { return chars_.data(); }
  std::size_t size() const { return chars_.size(); }
  bool empty() const { return chars_.empty(); }
  void reserve(std::size_t size) { chars_.reserve(size); }
  StringView view() const { return {chars_.data(), chars_.size()}; }
  operator StringView() const { return view(); }
  // To the standard string types, for code outside the core.
  template <typename Standard>
  requires requires { typename Standard::traits_type; }
  operator Standard() const { return Standard(data(), size()); }

  String& append(StringView text) {
    chars_.append(text.data(), text.size());
    return *this;
  }
  String& operator+=(StringView text) { return append(text); }
  String& operator+=(char ch) {
    chars_.push_back(ch);
    return *this;
  }
  // `number` in decimal.
  String& append_decimal(std::uint64_t number);

 private:
  Vector<char> chars_;
};

String operator+(String left, StringView right);

// ---------------------------------------------------------------- OneOf

template <std::size_t... Sizes>
constexpr std::size_t largest_of() {
  std::size_t largest = 1;
  ((largest = Sizes > largest ? Sizes : largest), ...);
  return largest;
}

// One value of one of `Alternatives`, which are distinct types. Reached
// through `get`, `get_if` and `holds_alternative` below.
template <typename... Alternatives>
class OneOf {
  template <typename T>
  static consteval std::size_t index_of() {
    std::size_t index = 0;
    const bool found = ((same_type<T, Alternatives> ? true : (++index, false)) || ...);
    return found ? index : sizeof...(Alternatives);
  }

 public:
  // Holds a value-initialised first alternative.
  OneOf() : index_(0) { ::new (storage_) typename Nth<0, Alternatives...>::type(); }
  template <typename Value, typename T = Plain<Value>>
  requires(index_of<T>() < sizeof...(Alternatives)) OneOf(Value&& value)
      : index_(index_of<T>()) {
    ::new (storage_) T(quillon::forward<Value>(value));
  }
  OneOf(const OneOf& other) : index_(other.index_) { construct_from<false>(other); }
  OneOf(OneOf&& other) noexcept : index_(other.index_) { construct_from<true>(other); }
  OneOf& operator=(const OneOf& other) {
    if (this != &other) {
      OneOf copy(other);
      *this = quillon::move(copy);
    }
    return *this;
  }
  // Through the destructor and the move constructor, which are compiled
  // anyway, rather than expanding both tests of the index again.
  OneOf& operator=(OneOf&& other) noexcept {
    if (this != &other) {
      this->~OneOf();
      ::new (this) OneOf(quillon::move(other));
    }
    return *this;
  }
  ~OneOf() { destroy(); }

  template <typename T>
  T* get_if() {
    static_assert(index_of<T>() < sizeof...(Alternatives), "not one of the alternatives");
    return index_ == index_of<T>() ? std::launder(reinterpret_cast<T*>(storage_))
                                   : nullptr;
  }
  template <typename T>
  const T* get_if() const {
    static_assert(index_of<T>() < sizeof...(Alternatives), "not one of the alternatives");
    return index_ == index_of<T>() ? std::launder(reinterpret_cast<const T*>(storage_))
                                   : nullptr;
  }

 private:
  template <std::size_t I, typename... Ts>
  struct Nth;
  template <typename T, typename... Ts>
  struct Nth<0, T, Ts...> {
    using type = T;
  };
  template <std::size_t I, typename T, typename... Ts>
  struct Nth<I, T, Ts...> : Nth<I - 1, Ts...> {};

  template <std::size_t I>
  [[gnu::always_inline]] auto& held() {
    return *std::launder(
        reinterpret_cast<typename Nth<I, Alternatives...>::type*>(storage_));
  }
  template <std::size_t I>
  [[gnu::always_inline]] const auto& held() const {
    return *std::launder(
        reinterpret_cast<const typename Nth<I, Alternatives...>::type*>(storage_));
  }

  // The special members test the index alternative by alternative in one
  // function each, expanded here rather than through a generic lambda, which
  // would be a function for each alternative.
  template <bool Move, std::size_t I = 0, typename Other>
  [[gnu::always_inline]] void construct_from(Other& other) {
    if constexpr (I < sizeof...(Alternatives)) {
      using T = typename Nth<I, Alternatives...>::type;
      if (other.index_ != I) return construct_from<Move, I + 1>(other);
      if constexpr (Move) {
        ::new (storage_) T(quillon::move(other.template held<I>()));
      } else {
        ::new (storage_) T(other.template held<I>());
      }
    }
  }
  template <std::size_t I = 0>
  [[gnu::always_inline]] void destroy() {
    if constexpr (I < sizeof...(Alternatives)) {
      using T = typename Nth<I, Alternatives...>::type;
      if (index_ != I) return destroy<I + 1>();
      held<I>().~T();
    }
  }

  alignas(Alternatives...) unsigned char storage_[largest_of<sizeof(Alternatives)...>()];
  std::uint8_t index_;
};

template <typename T, typename... Ts>
T* get_if(OneOf<Ts...>* variant) {
  return variant == nullptr ? nullptr : variant->template get_if<T>();
}
template <typename T, typename... Ts>
const T* get_if(const OneOf<Ts...>* variant) {
  return variant == nullptr ? nullptr : variant->template get_if<T>();
}
template <typename T, typename... Ts>
bool holds_alternative(const OneOf<Ts...>& variant) {
  return variant.template get_if<T>() != nullptr;
}
template <typename T, typename... Ts>
T& get(OneOf<Ts...>& variant) {
  T* value = variant.template get_if<T>();
  if (value == nullptr)
    internal_error("a variant read as an alternative it does not hold");
  return *value;
}
template <typename T, typename... Ts>
const T& get(const OneOf<Ts...>& variant) {
  const T* value = variant.template get_if<T>();
  if (value == nullptr)
    internal_error("a variant read as an alternative it does not hold");
  return *value;
}
template <typename T, typename... Ts>
T&& get(OneOf<Ts...>&& variant) {
  return quillon::move(get<T>(variant));
}

}  // namespace quillon
