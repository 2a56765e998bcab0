// Result<T>: a value or an error text, returned by fallible loading (files, assets, store).
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace dj {

// Carries the outcome of a fallible call: Result holds either a value or an Error in one variant,
// and Status does the same job for calls with nothing to return. Check ok() first, because value()
// on a failed Result, or error() on a successful one, throws std::bad_variant_access.
struct Error {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  // Both constructors are implicit, so a function can return a plain value or an Error directly.
  Result(T value) : v_(std::move(value)) {}
  Result(Error e) : v_(std::move(e)) {}
  static Result Fail(std::string message) { return Result(Error{std::move(message)}); }

  // Relies on T being the first alternative of v_.
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const std::string& error() const { return std::get<1>(v_).message; }
  // Copies the held value, so the Result keeps its own.
  T value_or(T fallback) const { return ok() ? value() : std::move(fallback); }

 private:
  std::variant<T, Error> v_;
};

/// A Result with no value: success or an error text.
class [[nodiscard]] Status {
 public:
  Status() = default;
  // The flag is separate from the text, so a failure with an empty message still counts as one.
  Status(Error e) : error_(std::move(e.message)), failed_(true) {}
  static Status Ok() { return {}; }
  static Status Fail(std::string message) { return Status(Error{std::move(message)}); }
  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

 private:
  std::string error_;
  bool failed_ = false;
};

}  // namespace dj
