#pragma once
/// Everything of the scene module in one include.

#include "engine/scene/clock.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/resources.hpp"
#include "engine/scene/routine.hpp"
#include "engine/scene/startup.hpp"
#include "engine/scene/task.hpp"
#include "engine/scene/time.hpp"
