#include "sdl_use.hpp"

namespace eng::sdl {
namespace {
int g_users = 0;
}

bool Acquire(Uint32 subsystem, std::string& error) {
    // SDL's D-Bus connection closes with SDL, not at the end of the process.
    if (g_users == 0) SDL_SetHint("SDL_SHUTDOWN_DBUS_ON_QUIT", "1");
    if (SDL_InitSubSystem(subsystem) != 0) {
        error = SDL_GetError();
        return false;
    }
    ++g_users;
    return true;
}

void Release(Uint32 subsystem) {
    SDL_QuitSubSystem(subsystem);
    if (--g_users == 0) SDL_Quit();
}

}  // namespace eng::sdl
