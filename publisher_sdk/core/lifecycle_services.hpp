#pragma once
// Services the host tells about game stops and continues (see VGameObj).

namespace Vesmar::VesmarCore {

/// Told before the game-continue event.
class IPioneerService {
public:
    virtual ~IPioneerService() = default;
    /// The game is about to continue.
    virtual void OnPreContinue() = 0;
};

/// Told after the game-stop event.
class ITerminalService {
public:
    virtual ~ITerminalService() = default;
    /// The game stopped and every game-stop handler has run.
    virtual void OnPostStop() = 0;
};

}  // namespace Vesmar::VesmarCore
