#pragma once

#include <QString>

#include <type_traits>
#include <utility>
#include <variant>

// Why an operation failed: the message for the user, exactly as it is shown.
class Failure {
public:
    explicit Failure(QString message) : message_(std::move(message)) {}
    const QString& message() const& { return message_; }
    QString message() && { return std::move(message_); }

private:
    QString message_;
};

// What an operation that can fail with a message gives: its value, or the Failure that says why
// there is none. A result converts to true when it holds the value:
//
//     Result<Plan> plan = makePlan(...);
//     if (!plan)
//         return Failure(plan.error());
//     use(*plan);
//
// A value is returned as it is; a failure as Failure(message). A result must be looked at: the
// compiler refuses one that is dropped.
template <typename T> class [[nodiscard]] Result {
    static_assert(!std::is_same_v<std::decay_t<T>, Failure>, "a result holds a value");
    static_assert(!std::is_same_v<std::decay_t<T>, bool>,
                  "a result tests as whether it worked, which a bool value would be read as");

public:
    template <typename U = T, std::enable_if_t<std::is_convertible_v<U&&, T> &&
                                                   !std::is_same_v<std::decay_t<U>, Failure> &&
                                                   !std::is_same_v<std::decay_t<U>, Result>,
                                               int> = 0>
    Result(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value of a result that is ok().
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    // The value, or fallback for a failure.
    template <typename U> T value_or(U&& fallback) const& {
        return ok() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

    // The message of a failure; empty for a result that is ok().
    const QString& error() const {
        static const QString none;
        return ok() ? none : std::get<1>(state_).message();
    }

private:
    std::variant<T, Failure> state_;
};

// What an operation that can fail with a message gives when it has no value: success, or the
// Failure that says why it failed. A default-made result is a success.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : error_(std::move(failure).message()), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }

    // The message of a failure; empty for a result that is ok().
    const QString& error() const { return error_; }

private:
    QString error_;
    bool failed_ = false;
};
