/*
 * Remembers one thread as the main one and lets calls test whether they run on it, logging an
 * error and returning false when they do not.
 */
#include "engine/core/main_thread.hpp"

#include <atomic>
#include <string>
#include <thread>

#include "engine/core/log.hpp"

namespace eng {
namespace {
std::atomic<std::thread::id> g_main{};
}

void MainThread::Claim() { g_main.store(std::this_thread::get_id()); }

bool MainThread::IsCurrent() {
    auto id = g_main.load();
    // Before any Claim the stored id is empty and every thread passes.
    return id == std::thread::id{} || id == std::this_thread::get_id();
}

bool MainThread::Check(const char* what) {
    if (IsCurrent()) return true;
    Log::Error(std::string(what) +
               " refused: scene objects belong to the main thread; post the call to the main-thread queue");
    return false;
}

}  // namespace eng
