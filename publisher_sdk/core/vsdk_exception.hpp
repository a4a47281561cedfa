#pragma once
// The SDK's own error type, and the text of a caught error for log lines.

#include <exception>
#include <stdexcept>
#include <string>

namespace Vesmar::VesmarCore {

class VSdkException : public std::runtime_error {
public:
    /// An SDK error with `message`.
    explicit VSdkException(const std::string& message) : std::runtime_error(message) {}
};

/// The message of the error behind `error` ("" for none, "unknown error" for a non-standard one).
std::string DescribeException(const std::exception_ptr& error);

}  // namespace Vesmar::VesmarCore
