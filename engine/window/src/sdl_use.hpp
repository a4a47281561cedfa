#pragma once
// SDL's subsystems shared by the window and the sound output: each user takes the subsystem it
// needs and gives it back; when the last one goes, SDL shuts down completely (which also
// releases what SDL opened for itself, such as its D-Bus connection). Main thread only.

#include <SDL.h>

#include <string>

namespace eng::sdl {

/// Starts `subsystem` for one more user; false with `error` set when it cannot start.
bool Acquire(Uint32 subsystem, std::string& error);
/// Gives `subsystem` back; the last user shuts SDL down.
void Release(Uint32 subsystem);

}  // namespace eng::sdl
