#pragma once
/// All engine math in one include: scalar helpers, vectors, quaternions, rectangles, bounds, colours.
///
/// See the individual headers for conventions (left-handed, y up, z forward; Euler order Z, X, Y).

#include "engine/core/color.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/quat.hpp"
#include "engine/core/rect.hpp"
#include "engine/core/vec.hpp"
