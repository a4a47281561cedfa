#pragma once
// A singleton component on the SDK host: Instance finds or adds the host's component of type T.
// A component of the type that wakes marks its object to survive scene loads, and destroys
// itself when another one is already the instance. Main thread only.

#include "engine/scene/engine.hpp"
#include "engine/scene/object.hpp"
#include "publisher_sdk/core/vgame_obj.hpp"

namespace Vesmar::VesmarCore {

template <class T>
class VComponentSingleton : public eng::Component {
public:
    /// The instance: the registered one, else the host's component of type T (added when missing).
    static T* Instance() {
        if (T* live = instance_.Get()) return live;
        VGameObj* host = VGameObj::Instance();
        if (!host) return nullptr;
        T* component = host->AddIfNotExist<T>();
        if (component && !instance_.Get()) instance_ = component;
        return instance_.Get();
    }
    /// Forgets the instance (tests).
    static void ResetForTests() { instance_ = nullptr; }

protected:
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (T* live = instance_.Get(); live && live != self) {
            eng::Destroy(this);
            return;
        }
        instance_ = self;
        GetNode()->MarkPersistent();
    }

private:
    static inline eng::Handle<T> instance_;
};

}  // namespace Vesmar::VesmarCore
