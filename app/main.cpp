#include "engine/core/log.hpp"

int main() {
    eng::Log::Info("seating puzzle: start");
    return 0;
}
