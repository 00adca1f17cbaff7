#pragma once

#include <string>
#include <utility>
#include <variant>

namespace facility {

// The outcome of an operation that can fail without it being a programming error: a clear message for the
// log or the player, never an exception on the per-frame path.
class Status {
public:
    Status() = default;
    static Status Ok() { return {}; }
    static Status Error(std::string message) { return Status(std::move(message)); }

    [[nodiscard]] bool ok() const { return !failed; }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const std::string& message() const { return text; }

private:
    explicit Status(std::string message) : text(std::move(message)), failed(true) {}

    std::string text;
    bool failed = false;
};

// A value or the reason there is none.
template <typename T>
class Result {
public:
    Result(T value) : state(std::move(value)) {}      // NOLINT(google-explicit-constructor)
    Result(Status error) : state(std::move(error)) {} // NOLINT(google-explicit-constructor)
    static Result Error(std::string message) { return Result(Status::Error(std::move(message))); }

    [[nodiscard]] bool ok() const { return std::holds_alternative<T>(state); }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const T& value() const& { return std::get<T>(state); }
    [[nodiscard]] T& value() & { return std::get<T>(state); }
    [[nodiscard]] T&& value() && { return std::get<T>(std::move(state)); }
    [[nodiscard]] const T* operator->() const { return &value(); }
    [[nodiscard]] T* operator->() { return &value(); }
    [[nodiscard]] const T& operator*() const { return value(); }
    [[nodiscard]] T& operator*() { return value(); }
    [[nodiscard]] const std::string& error() const
    {
        static const std::string none;
        return ok() ? none : std::get<Status>(state).message();
    }
    [[nodiscard]] Status status() const { return ok() ? Status::Ok() : std::get<Status>(state); }

private:
    std::variant<T, Status> state;
};

} // namespace facility
