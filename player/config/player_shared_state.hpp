#pragma once
// The class-wide state of the player's shared records in one call, for tests that start each
// case afresh.

/// Back to how a fresh start finds them: no configuration read (every ConfigManager record, its
/// `loaded` flag and language at their defaults), no localisation table, no game-server setting
/// overridden or read and no payload key chosen.
void ResetPlayerSharedState();
