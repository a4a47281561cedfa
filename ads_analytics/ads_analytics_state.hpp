#pragma once
// The one test reset of the ads, consent and analytics subsystem's class-wide state.

/// Puts every class-wide state of the subsystem back to its start.
void ResetAdsAnalyticsState();
