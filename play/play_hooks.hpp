#pragma once
// The hooks that the level play fills in the layers below it: the resource bar's energy plus
// button opens the energy top-up, and the session reads the short story being played.

void InstallPlayHooks();
