#pragma once
// AddressAssetLoader<T>: loads assets of type T by address (story artwork) as awaitable tasks.
//
// One load handle per address is kept for the whole run, so a loaded asset stays loaded and two
// requests for one address share a single load. A failed handle is kept too: later requests for
// that address fail at once, without a new load. Every failed request writes
// "Load Asset Fail: " + address to the log and yields none; an empty address yields none
// without a log line. The task never fails.

#include <map>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/scene/resources.hpp"
#include "engine/scene/routine.hpp"
#include "engine/scene/task.hpp"

template <class T>
class AddressAssetLoader {
public:
    /// The load handle started for each address, for the whole run.
    static inline std::map<std::string, std::shared_ptr<eng::AddressHandle<T>>> assetLoadOpHandleRef;

    /// Loads the asset at `address`, waiting for its handle once per frame; none on failure.
    static eng::Task<std::shared_ptr<T>> LoadAsset(std::string address);

    /// Forgets every handle (tests start each scene afresh).
    static void ResetForTests() { assetLoadOpHandleRef.clear(); }
};

template <class T>
eng::Task<std::shared_ptr<T>> AddressAssetLoader<T>::LoadAsset(std::string address) {
    if (address.empty()) co_return std::nullopt;
    std::shared_ptr<eng::AddressHandle<T>> handle;
    try {
        auto found = assetLoadOpHandleRef.find(address);
        if (found != assetLoadOpHandleRef.end()) {
            handle = found->second;
        } else {
            handle = eng::Resources::LoadByAddress<T>(address);
            assetLoadOpHandleRef.emplace(address, handle);
        }
        while (handle && !handle->IsDone()) co_await eng::NextFrame();
    } catch (...) {
        handle.reset();
    }
    if (handle && handle->Succeeded()) co_return handle->Result();
    eng::Log::Error("Load Asset Fail: " + address);
    co_return std::nullopt;
}
