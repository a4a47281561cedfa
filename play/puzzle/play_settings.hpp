#pragma once
// The puzzle's settings, from "Settings/play": the physics layer of the seats.

class PlaySettings {
public:
    /// The layer every seat collider is on (8 when the settings file or the value is missing).
    static int SeatLayer();
};
