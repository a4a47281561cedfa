#pragma once
/// Everything of the tween module in one include (the UI shortcuts are in ui_tweens.hpp).

#include "engine/tween/animation_curve.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/node_tweens.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tweens.hpp"
