#pragma once
// The timing of app-open ads: the reference of their pause, which other ads push forward (it
// never moves back), and the prevent flag for the next return to the foreground.

#include "engine/core/datetime.hpp"

class MaxAppOpenAdController {
public:
    /// Until when the loaded app-open ad counts as available.
    static eng::DateTime _expireTime;
    /// Reference of the app-open pause.
    static eng::DateTime _lastShowAppOpen;
    static bool preventAOANextTime;

    /// Moves the pause reference to now + `sec` when that is later.
    static void DelayShowAppOpen(float sec);
    static void PreventAOANextTime();
    /// The SDK started: the reference goes 4 hours back.
    static void OnMaxSDKInited();
    static void LoadAppOpenAd();
    static bool IsAdAvailable();
    static void CheckShowAd();
    static void ShowAdIfReady();
    static void OnPauseChanged(bool isPause);

    /// The state of class start (tests).
    static void ResetForTests();
};
