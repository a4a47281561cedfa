#pragma once
// The meta features' one test reset entry point: their class-wide state back to its defaults.

void ResetMetaState();
