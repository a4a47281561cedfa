#pragma once
// The UI framework's class-wide state in one call, for tests that start each case afresh.

/// Back to how a fresh start finds the UI framework: no listed or queued popup, no kept or
/// current screen (CurrentScreenType ScreenLoading), no network-data observer, the sound
/// settings not loaded, vibration off; of the kit: no screen, popup or sound manager instance
/// and no cached popup template; no banner, no canvas helper or recorded screen facts, no
/// banner-aware rectangle or strip and no published camera size. Layer hooks (the board drag's)
/// stay as installed. The `Instance` handles need nothing: they read as absent once their
/// objects are gone.
void ResetUiFrameworkState();
