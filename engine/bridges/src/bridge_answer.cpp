/*
 * Builds answers as a kind plus a text, and Resolve either returns a copy of that text or, for a
 * failure, throws it as the message.
 */
#include "engine/bridges/bridge_answer.hpp"

namespace eng::bridges {

Answer Answer::Value(std::string text) { return Answer(Kind::Value, std::move(text)); }
Answer Answer::Unknown() { return Answer(Kind::Unknown, "unknown"); }
Answer Answer::Empty() { return Answer(Kind::Empty, ""); }
Answer Answer::Failure(std::string message) { return Answer(Kind::Failure, std::move(message)); }

std::string Answer::Resolve() const {
    if (kind_ == Kind::Failure) throw BridgeError(text_);
    return text_;
}

}  // namespace eng::bridges
