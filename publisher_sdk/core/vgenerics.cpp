/*
 * Holds the registry behind the VGenerics templates: a name and factory per type, and per
 * interface an ordered list of types with a pointer converter for each. One mutex guards all of
 * it, and lookups copy what they need so that factories and converters run unlocked.
 */
#include "publisher_sdk/core/vgenerics.hpp"

#include <map>

#include "publisher_sdk/core/vsdk_exception.hpp"

namespace Vesmar::VesmarCore {

namespace {

struct TypeEntry {
    std::string name;
    VGenerics::Factory factory;
};

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, TypeEntry> types;
    std::unordered_map<std::type_index, std::vector<std::type_index>> order;  // implementer types per interface
    // Keyed by interface and type together, because the Interface part of an object may lie at a
    // different address than the object, so each pair needs its own cast.
    std::map<std::pair<std::type_index, std::type_index>, std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)>>
        converters;
};

Registry& Reg() {
    // Made on first use, so static initialisers in other source files can register in any order.
    static Registry registry;
    return registry;
}

}  // namespace

void VGenerics::RegisterType(std::type_index type, const std::string& typeName, Factory factory) {
    auto& reg = Reg();
    std::lock_guard lock(reg.mutex);
    // Registering a type again replaces its factory for all its interfaces, since the key is the
    // type alone.
    reg.types.insert_or_assign(type, TypeEntry{typeName, std::move(factory)});
}

void VGenerics::AddImplementer(std::type_index interfaceType, Implementer implementer) {
    auto& reg = Reg();
    std::lock_guard lock(reg.mutex);
    auto key = std::make_pair(interfaceType, implementer.type);
    // The converter map doubles as the duplicate check. Both containers are filled together, which
    // is why Implementers can use at().
    if (reg.converters.contains(key)) return;
    reg.converters.emplace(key, std::move(implementer.toInterface));
    reg.order[interfaceType].push_back(implementer.type);
}

std::vector<VGenerics::Implementer> VGenerics::Implementers(std::type_index interfaceType) {
    auto& reg = Reg();
    std::lock_guard lock(reg.mutex);
    std::vector<Implementer> out;
    auto it = reg.order.find(interfaceType);
    if (it == reg.order.end()) return out;
    for (const auto& type : it->second) out.push_back(Implementer{type, reg.converters.at({interfaceType, type})});
    return out;
}

std::shared_ptr<void> VGenerics::GetInstance(std::type_index type) {
    std::string name = type.name();
    // Copied out because a factory may itself use the registry, whose mutex is not recursive.
    Factory factory;
    {
        auto& reg = Reg();
        std::lock_guard lock(reg.mutex);
        if (auto it = reg.types.find(type); it != reg.types.end()) {
            name = it->second.name;
            factory = it->second.factory;
        }
    }
    std::shared_ptr<void> made = factory ? factory() : nullptr;
    if (!made) throw VSdkException("Failed to created instance of type: " + name);
    return made;
}

void VGenerics::ResetForTests() {
    auto& reg = Reg();
    std::lock_guard lock(reg.mutex);
    reg.types.clear();
    reg.order.clear();
    reg.converters.clear();
}

}  // namespace Vesmar::VesmarCore
