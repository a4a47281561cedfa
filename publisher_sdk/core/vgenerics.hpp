#pragma once
// "Every type that implements interface T": an explicit registration list, in registration
// order, since C++ has no reflection to find the types.
//
//     VGenerics::Register<IVInit, VConfigInit>("VConfigInit");
//     for (auto& step : VGenerics::GetInstances<IVInit>()) ...
//
// Component types (derived from eng::Component) are found or added on the SDK host, and the
// host node keeps owning them: the pointers handed out for them own nothing. Other types are
// made anew by their factory on every call (by default with their parameterless constructor).
// Registration is idempotent per (interface, type); everything is safe from any thread, but
// component types may only be made on the main thread.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/call_logged.hpp"
#include "engine/scene/component.hpp"

namespace Vesmar::VesmarCore {

class VGenerics {
public:
    using Factory = std::function<std::shared_ptr<void>()>;

    /// Lists `T` as an implementer of `Interface`, made by its parameterless constructor (or found
    /// on the host, for a component type).
    template <class Interface, class T>
    static void Register(std::string typeName) {
        static_assert(std::is_base_of_v<Interface, T>, "T must implement Interface");
        RegisterType<T>(typeName, DefaultFactory<T>());
        AddImplementer<Interface, T>();
    }

    /// Lists `T` as an implementer of `Interface`, made by `factory` (which may hand back a
    /// shared instance).
    template <class Interface, class T>
    static void Register(std::string typeName, std::function<std::shared_ptr<T>()> factory) {
        static_assert(std::is_base_of_v<Interface, T>, "T must implement Interface");
        RegisterType<T>(typeName, [factory = std::move(factory)]() -> std::shared_ptr<void> { return factory(); });
        AddImplementer<Interface, T>();
    }

    /// An object of the registered type `type`; throws VSdkException ("Failed to created instance
    /// of type: " + name) when the type is unknown or its factory gives nothing.
    static std::shared_ptr<void> GetInstance(std::type_index type);

    /// One object of each registered implementer of `Interface`, in registration order; a type
    /// whose object cannot be made is skipped.
    template <class Interface>
    static std::vector<std::shared_ptr<Interface>> GetInstances() {
        std::vector<std::shared_ptr<Interface>> out;
        for (const auto& implementer : Implementers(typeid(Interface))) {
            eng::CallLogged("VGenerics::GetInstances", [&] {
                std::shared_ptr<void> made = implementer.toInterface(GetInstance(implementer.type));
                if (made) out.push_back(std::static_pointer_cast<Interface>(made));
            });
        }
        return out;
    }

    /// Forgets every registration (tests).
    static void ResetForTests();

private:
    struct Implementer {
        std::type_index type;
        // Converts an object of the type to a pointer to its Interface part, kept as void.
        std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)> toInterface;
    };

    template <class T>
    static Factory DefaultFactory();
    template <class Interface, class T>
    static void AddImplementer() {
        AddImplementer(typeid(Interface), Implementer{typeid(T), [](const std::shared_ptr<void>& object) {
                                                          std::shared_ptr<Interface> typed =
                                                              std::static_pointer_cast<T>(object);
                                                          return std::shared_ptr<void>(std::move(typed));
                                                      }});
    }
    template <class T>
    static void RegisterType(const std::string& typeName, Factory factory) {
        RegisterType(typeid(T), typeName, std::move(factory));
    }
    static void RegisterType(std::type_index type, const std::string& typeName, Factory factory);
    static void AddImplementer(std::type_index interfaceType, Implementer implementer);
    static std::vector<Implementer> Implementers(std::type_index interfaceType);
};

}  // namespace Vesmar::VesmarCore

#include "publisher_sdk/core/vgame_obj.hpp"

namespace Vesmar::VesmarCore {

template <class T>
VGenerics::Factory VGenerics::DefaultFactory() {
    if constexpr (std::is_base_of_v<eng::Component, T>) {
        VGameObj::RegisterComponentType<T>();
        return []() -> std::shared_ptr<void> {
            VGameObj* host = VGameObj::Instance();
            T* component = host ? host->AddIfNotExist<T>() : nullptr;
            if (!component) return nullptr;
            return std::shared_ptr<T>(std::shared_ptr<void>(), component);  // owned by the host node
        };
    } else {
        static_assert(std::is_default_constructible_v<T>, "T needs a parameterless constructor or a factory");
        return []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    }
}

}  // namespace Vesmar::VesmarCore
