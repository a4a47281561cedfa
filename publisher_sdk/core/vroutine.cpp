/*
 * Refuses to rewind, because a C++ coroutine handle can only resume forward.
 */
#include "publisher_sdk/core/vroutine.hpp"

#include <stdexcept>

namespace Vesmar::VesmarCore {

void VEnumerator::Reset() { throw std::logic_error("a coroutine routine cannot be reset"); }

}  // namespace Vesmar::VesmarCore
