/*
 * Moves copies of one template between two lists of handles. Spawn takes the last entry of
 * inactiveList, or instantiates the template when no live copy is left there, and HandOut then
 * activates the copy and records it in activeList; Unspawn goes the other way. A copy destroyed
 * elsewhere leaves a dead handle behind: TakeInactive drops those it meets at the back, while
 * GetTotalObjectCount still counts them.
 */
#include "ui_framework/pools/pool.hpp"

#include <algorithm>

#include "engine/scene/engine.hpp"
#include "ui_framework/pools/object_pool_manager.hpp"

namespace Zembra::Util {

eng::Node* Pool::MakeCopy(eng::Node* parent) {
    eng::Node* original = template_.Get();
    return original ? eng::Instantiate(*original, parent, false) : nullptr;
}

eng::Node* Pool::TakeInactive() {
    while (!inactiveList.empty() && !inactiveList.back()) inactiveList.pop_back();  // dead copies
    if (inactiveList.empty()) return nullptr;
    eng::Node* copy = inactiveList.back().Get();
    inactiveList.pop_back();
    return copy;
}

eng::Node* Pool::TakeOrMake(eng::Node* parent) {
    if (eng::Node* copy = TakeInactive()) {
        copy->SetParent(parent, false);
        return copy;
    }
    return MakeCopy(parent);
}

eng::Node* Pool::HandOut(eng::Node* copy) {
    // Activation can run code that destroys the copy, so a handle taken beforehand tells whether
    // it survived before it is recorded.
    eng::Handle<eng::Node> h(copy);
    copy->SetActive(true);
    if (!h) return nullptr;
    activeList.push_back(h);
    return copy;
}

eng::Node* Pool::Spawn(const eng::Vec3& position, const eng::Quat& rotation, eng::Node* parent) {
    eng::Node* copy = TakeOrMake(parent);
    if (!copy) return nullptr;
    // A reused copy is still inactive here, so it is in place before HandOut activates it.
    if (parent) {
        copy->SetLocalPosition(position);
        copy->SetLocalRotation(rotation);
    } else {
        copy->SetPosition(position);
        copy->SetRotation(rotation);
    }
    return HandOut(copy);
}

eng::Node* Pool::Spawn(eng::Node* parent) {
    eng::Node* copy = TakeOrMake(parent);
    return copy ? HandOut(copy) : nullptr;
}

bool Pool::Unspawn(eng::Node* object, bool onDestroy) {
    if (!object) return true;  // a dead object counts as taken
    auto is = [object](const eng::Handle<eng::Node>& h) { return h.Get() == object; };
    bool inactive = std::any_of(inactiveList.begin(), inactiveList.end(), is);
    auto active = std::find_if(activeList.begin(), activeList.end(), is);
    // A copy already in inactiveList counts as this pool's, so returning it twice gives true and
    // adds no second entry.
    if (!inactive && active == activeList.end()) return false;
    object->SetActive(false);
    if (!onDestroy) object->SetParent(ObjectPoolManager::GetOPMTransform(), false);
    if (active != activeList.end()) activeList.erase(std::find_if(activeList.begin(), activeList.end(), is));
    if (!inactive) inactiveList.emplace_back(object);
    return true;
}

void Pool::MatchObjectCount(int32_t count) {
    // With 3 copies, a count of 5 makes 2 more; a count of 1001 against the default cap makes
    // none.
    if (count > cap) return;
    int32_t total = GetTotalObjectCount();
    for (int32_t i = total; i < count; ++i) {
        eng::Node* copy = MakeCopy(ObjectPoolManager::GetOPMTransform());
        if (!copy) return;
        eng::Handle<eng::Node> h(copy);
        copy->SetActive(false);
        if (h) inactiveList.push_back(h);
    }
}

int32_t Pool::GetTotalObjectCount() const { return static_cast<int32_t>(inactiveList.size() + activeList.size()); }

void Pool::Clear() {
    for (auto& h : inactiveList)
        if (h) eng::Destroy(h.Get());
    for (auto& h : activeList)
        if (h) eng::Destroy(h.Get());
    inactiveList.clear();
    activeList.clear();
    if (template_) {
        if (!templateName.empty()) eng::Resources::Release(templateName);
        templateAsset.reset();
    }
}

}  // namespace Zembra::Util
