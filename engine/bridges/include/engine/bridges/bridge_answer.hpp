#pragma once
/// Scripted answers of the device bridges.
///
/// Every bridge lookup that returns text is backed by one `Answer`: a value, the text
/// "unknown", the empty text, or a failure. A failure makes the lookup throw `BridgeError`,
/// the way a call across the Java boundary throws when a class, method or field is missing;
/// callers catch it. Answers are plain values and safe to copy between threads.

#include <stdexcept>
#include <string>

namespace eng::bridges {

/// Thrown by a bridge lookup that failed (no activity, missing library, missing field, ...).
class BridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One scripted text answer.
class Answer {
public:
    enum class Kind { Value, Unknown, Empty, Failure };

    /// The text `text` (which may itself be empty or "unknown").
    static Answer Value(std::string text);
    /// The text "unknown", as some devices report an identifier they do not have.
    static Answer Unknown();
    /// The empty text.
    static Answer Empty();
    /// A lookup that throws `BridgeError` with `message`.
    static Answer Failure(std::string message);

    /// Which of the four answers this is.
    Kind kind() const { return kind_; }
    /// The answered text; throws `BridgeError` for a failure.
    std::string Resolve() const;

private:
    Answer(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
    Kind kind_;
    std::string text_;  // the value, or the failure message
};

}  // namespace eng::bridges
