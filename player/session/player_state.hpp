#pragma once
// The player's class-wide state in one call, for tests that start each case afresh.

/// Back to how a fresh start finds the player: the shared records reset
/// (ResetPlayerSharedState), no credential store chosen for the session (the next use opens
/// the default one), the transport enciphering again, and the class-wide references and hooks
/// of the resource bar, the reward flight and the reward popups cleared. `GameClient::Instance` needs nothing:
/// it reads as absent once the session object is gone.
void ResetPlayerState();
