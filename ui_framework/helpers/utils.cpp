/*
 * Delayed actions are wrapped in routines and started on the host through StartOn, while both
 * feedback calls pass through Vibrate, which checks the switch and the platform. The switch starts
 * false, so nothing vibrates until LoadVibrationSetting runs or a caller sets it.
 */
#include "ui_framework/helpers/utils.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/device.hpp"
#include "engine/prefs/prefs.hpp"
#include "ui_framework/helpers/delayed_action.hpp"

namespace {

constexpr int kTapVibrationMs = 15;
constexpr int kPopVibrationMs = 50;

// Returns whether the routine is running; both callers ignore this, so a dropped action shows only
// in the log.
bool StartOn(eng::Component* host, eng::Routine routine, const char* who) {
    if (!host) {
        eng::Log::Error(std::string(who) + ": no host component, the action is dropped");
        return false;
    }
    return host->StartRoutine(std::move(routine)).IsRunning();
}

void Vibrate(int ms) {
    if (Utils::VibrationEnable && Utils::IsVibrationSupport()) eng::Device::Vibrate(ms);
}

}  // namespace

bool Utils::VibrationEnable = false;

void Utils::DoAction(eng::Component* host, Action action, float wait) {
    StartOn(host, delayed_action::AfterSeconds(std::move(action), wait, false), "Utils::DoAction");
}

void Utils::DoActionDelayFrame(eng::Component* host, Action action, int frame) {
    // This path needs no host: a null host matters only when frame is 1 or more.
    if (frame <= 0) {
        if (action) action();
        return;
    }
    StartOn(host, delayed_action::AfterFrames(std::move(action), frame), "Utils::DoActionDelayFrame");
}

void Utils::LoadVibrationSetting() { VibrationEnable = eng::Prefs::GetInt("Vibration", 1) == 1; }

void Utils::SaveVibrationSetting() { eng::Prefs::SetInt("Vibration", VibrationEnable ? 1 : 0); }

bool Utils::IsVibrationSupport() { return eng::Application::IsMobilePlatform(); }

void Utils::UISelectableVibration() { Vibrate(kTapVibrationMs); }

void Utils::UISelectableVibration2() { Vibrate(kPopVibrationMs); }
