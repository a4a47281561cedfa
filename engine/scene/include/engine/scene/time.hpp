#pragma once
/// Frame time of the current engine, read by game code.
///
/// Scaled time follows the time scale (0 stops it, and with it fixed steps and scaled waits);
/// unscaled and real time always go on. Without an engine every value reads 0.

#include <cstdint>

namespace eng {

struct TimeState {
    double deltaTime = 0;           ///< scaled, clamped by maximumDeltaTime
    double unscaledDeltaTime = 0;   ///< real, always > 0 inside a frame
    double time = 0;                ///< scaled time since start
    double unscaledTime = 0;        ///< real time since start, at the frame's start
    double realtimeSinceStartup = 0;
    double timeScale = 1;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;
    double maximumDeltaTime = 1.0 / 3.0;
    uint64_t frameCount = 0;
    int targetFrameRate = -1;       ///< -1: as fast as the platform goes (headless) or 60 in the app loop
    bool inFixedStep = false;
};

class Time {
public:
    /// Scaled delta of this frame (the fixed delta inside a fixed step).
    static double DeltaTime();
    static float DeltaTimeF() { return static_cast<float>(DeltaTime()); }
    /// Real delta of this frame; never 0.
    static double UnscaledDeltaTime();
    static float UnscaledDeltaTimeF() { return static_cast<float>(UnscaledDeltaTime()); }
    /// Scaled time since start.
    static double TimeSinceStart();
    /// Real time since start, as of this frame.
    static double UnscaledTime();
    /// Real time since start, read now.
    static double RealtimeSinceStartup();
    static double TimeScale();
    /// Sets the time scale (negative values become 0).
    static void SetTimeScale(double scale);
    static double FixedDeltaTime();
    static void SetFixedDeltaTime(double dt);
    static double FixedTime();
    static double MaximumDeltaTime();
    static void SetMaximumDeltaTime(double dt);
    static uint64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool InFixedStep();
};

}  // namespace eng
