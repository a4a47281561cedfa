#pragma once
// SocialManager: holds the device's identity for the whole run (the support mail uses it).
// The first manager that wakes becomes Instance and is kept; later ones do nothing.

#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

class SocialManager : public eng::Component {
public:
    /// The manager that woke first.
    static eng::Handle<SocialManager> Instance;

    /// The platform's unique device identifier, read when the manager wakes.
    std::string DeviceID;
    /// The social account id; empty unless a caller sets it.
    std::string SocialID;

    /// Always false: there is no social sign-in.
    bool IsAuthenticated() const { return false; }

protected:
    void Awake() override;
};
