#pragma once
// The one reset of the play subsystem's class-wide state, for tests.

/// The scene singletons, the power-up listener lists, the level counters and the pan-limit actions.
void ResetPlayState();
