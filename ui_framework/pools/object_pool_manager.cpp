/*
 * Reuses scene objects: a spawn finds or makes the pool of its template, and a return offers the
 * copy to the pools and destroys it when none takes it. The static entries forward to one manager,
 * created on demand, whose underscored members work on poolList. Timed returns wait in
 * autoUnSpawnObjects and are counted down by Update, while autoUnspawnIndexes gives each object's
 * position in that list, so the two must be kept in step. Objects waiting in _CoUnSpawn are kept
 * in listUnspawning, which lets OnDestroy return them early.
 */
#include "ui_framework/pools/object_pool_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/resources.hpp"
#include "engine/scene/time.hpp"

namespace Zembra::Util {

eng::Handle<ObjectPoolManager> ObjectPoolManager::instance;

// ---- class-wide entries ----

ObjectPoolManager* ObjectPoolManager::Manager() {
    // Spawning and New come through here and may create the manager; Unspawn, ClearAll and
    // GetOPMTransform read instance directly, so they never create one.
    Init();
    return instance.Get();
}

void ObjectPoolManager::Init() {
    if (instance) return;
    eng::Node* node = eng::Node::Create("ObjectPoolManager");
    // Without a node instance stays empty, Manager gives null, and the spawns then return null and
    // New returns -1.
    if (!node) return;
    node->AddComponent<ObjectPoolManager>();  // wakes inside the call and sets instance
}

eng::Node* ObjectPoolManager::Spawn(eng::Node* templateObj) {
    return Spawn(templateObj, eng::Vec3{}, eng::Quat::Identity(), nullptr);
}

eng::Node* ObjectPoolManager::Spawn(eng::Node* templateObj, const eng::Vec3& position, const eng::Quat& rotation,
                                    eng::Node* parent) {
    ObjectPoolManager* m = Manager();
    return m ? m->_Spawn(templateObj, position, rotation, parent) : nullptr;
}

eng::Node* ObjectPoolManager::Spawn(eng::Node* templateObj, eng::Node* parent) {
    ObjectPoolManager* m = Manager();
    return m ? m->_Spawn(templateObj, parent) : nullptr;
}

eng::Node* ObjectPoolManager::Spawn(const std::string& path) {
    return Spawn(path, eng::Vec3{}, eng::Quat::Identity(), nullptr);
}

eng::Node* ObjectPoolManager::SpawnResourcesBundle(const std::string& path) { return Spawn(path); }

eng::Node* ObjectPoolManager::Spawn(const std::string& path, const eng::Vec3& position, const eng::Quat& rotation,
                                    eng::Node* parent) {
    ObjectPoolManager* m = Manager();
    return m ? m->_Spawn(path, position, rotation, parent) : nullptr;
}

// The copy is not destroyed when the time is up: it goes through _Unspawn like any other return,
// so its pool can take it back.
eng::Node* ObjectPoolManager::SpawnAutoDestroy(const std::string& path, const eng::Vec3& position,
                                               const eng::Quat& rotation, float duration) {
    eng::Node* copy = Spawn(path, position, rotation, nullptr);
    if (copy && instance) instance->AutoUnSpawn(copy, duration);
    return copy;
}

eng::Node* ObjectPoolManager::SpawnAutoDestroy(eng::Node* templateObj, const eng::Vec3& position,
                                               const eng::Quat& rotation, float duration) {
    eng::Node* copy = Spawn(templateObj, position, rotation, nullptr);
    if (copy && instance) instance->AutoUnSpawn(copy, duration);
    return copy;
}

eng::Node* ObjectPoolManager::SpawnAutoDestroy(const std::string& path, float duration) {
    eng::Node* copy = SpawnResourcesBundle(path);
    if (copy && instance) instance->AutoUnSpawn(copy, duration);
    return copy;
}

eng::Node* ObjectPoolManager::SpawnAutoUnSpawn(eng::Node* templateObj, float duration, eng::Node* parent) {
    eng::Node* copy = Spawn(templateObj, parent);
    if (copy && instance) instance->AutoUnSpawn(copy, duration);
    return copy;
}

eng::Node* ObjectPoolManager::SpawnDieBloodStain(const std::string& path, const eng::Vec3& position,
                                                 const eng::Quat& rotation, float dis, float duration) {
    // Reads instance without creating a manager, since without one there is no pool and no earlier
    // copy to compare with.
    if (ObjectPoolManager* m = instance.Get()) {
        if (Pool* pool = m->GetPool(path)) {
            for (auto it = pool->activeList.rbegin(); it != pool->activeList.rend(); ++it) {
                eng::Node* copy = it->Get();
                if (!copy || eng::Vec3::Distance(copy->Position(), position) >= dis) continue;
                auto pending = m->autoUnspawnIndexes.find(copy->Id());
                if (pending == m->autoUnspawnIndexes.end()) continue;
                // A near copy with more than 2 seconds left suppresses the new one. With dis 1, a
                // copy 0.4 away with 3.5 seconds left makes the call return null; with 1.5 seconds
                // left it does not count and the walk goes on.
                if (m->autoUnSpawnObjects[pending->second].Time > 2.0f) return nullptr;
            }
        }
    }
    return SpawnAutoDestroy(path, position, rotation, duration);
}

void ObjectPoolManager::Unspawn(eng::Node* object) {
    if (ObjectPoolManager* m = instance.Get()) {
        m->_Unspawn(object, false);
    } else if (object) {
        // With no manager there is no pool to take the object back, so it is destroyed.
        eng::Destroy(object);
    }
}

int32_t ObjectPoolManager::New(eng::Node* templateObj, int32_t count) {
    ObjectPoolManager* m = Manager();
    return m ? m->_New(templateObj, count) : -1;
}

void ObjectPoolManager::ClearAll() {
    ObjectPoolManager* m = instance.Get();
    if (!m) return;
    // The manager itself stays, so a later spawn starts again with a new pool.
    for (auto& pool : m->poolList) pool.Clear();
    m->poolList = {};
}

eng::Node* ObjectPoolManager::GetOPMTransform() {
    ObjectPoolManager* m = instance.Get();
    return m ? m->GetNode() : nullptr;
}

// ---- lifecycle ----

void ObjectPoolManager::Awake() {
    if (!instance) instance = this;  // a second manager is not destroyed, just not the instance
}

void ObjectPoolManager::Update() {
    const float dt = eng::Time::DeltaTimeF();
    bool removed = false;
    // Walks backwards so that erasing entry i moves only entries already visited.
    for (size_t i = autoUnSpawnObjects.size(); i-- > 0;) {
        AutoUnspawnObj& entry = autoUnSpawnObjects[i];
        eng::Node* object = entry.Go.Get();
        if (!object) {
            // The object was destroyed while waiting: its entry would never come due.
            autoUnSpawnObjects.erase(autoUnSpawnObjects.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
            continue;
        }
        entry.Time -= dt;
        // A duration of 0 or less therefore comes due at the next Update, not inside AutoUnSpawn.
        if (entry.Time > 0) continue;
        // entry refers into the list and must not be used after this erase; object was copied out
        // above for that reason.
        autoUnSpawnObjects.erase(autoUnSpawnObjects.begin() + static_cast<std::ptrdiff_t>(i));
        // Must run before _Unspawn, whose DropTimedReturn erases by the stored position: a stale
        // index could remove another object's entry.
        RebuildIndexes();
        _Unspawn(object, false);
        // The rebuild above also covered dead entries erased earlier in this walk, so the flag
        // starts over.
        removed = false;
        // _Unspawn may change the list (a timed return dropping another); keep the walk in range.
        if (i > autoUnSpawnObjects.size()) i = autoUnSpawnObjects.size();
    }
    // Dead entries that were erased with no due entry after them still have to be reflected in the
    // indexes.
    if (removed) RebuildIndexes();
}

void ObjectPoolManager::OnDestroy() {
    // Stopped first so that no waiting _CoUnSpawn resumes later; the objects they held are still
    // in listUnspawning and are returned by the loop below.
    StopAllRoutines();
    for (size_t i = listUnspawning.size(); i-- > 0;) {
        // _Unspawn erases the object from the list, which may shrink by more than one, so the
        // position is checked again.
        if (i >= listUnspawning.size()) continue;
        _Unspawn(listUnspawning[i].Get(), true);
    }
    for (size_t i = autoUnSpawnObjects.size(); i-- > 0;) {
        if (i >= autoUnSpawnObjects.size()) continue;
        eng::Node* object = autoUnSpawnObjects[i].Go.Get();
        if (!object) continue;
        // With its index gone, DropTimedReturn finds nothing for this object and leaves the list
        // alone during the walk; the list is cleared as a whole afterwards.
        autoUnspawnIndexes.erase(object->Id());
        _Unspawn(object, true);
    }
    listUnspawning.clear();
    autoUnSpawnObjects.clear();
    autoUnspawnIndexes.clear();
    // A second manager that is destroyed must not unregister the one in use.
    if (instance.Get() == this) instance = nullptr;
}

// ---- operations ----

Pool* ObjectPoolManager::FindOrMakePool(eng::Node* templateObj) {
    if (!templateObj) {
        eng::Log::Info("NullReferenceException: obj unspecified");
        return nullptr;
    }
    int32_t id = GetPoolID(templateObj);
    // A template seen for the first time gets a pool that is asked for 2 copies up front.
    if (id == -1) id = _New(templateObj, 2);
    return id < 0 ? nullptr : &poolList[static_cast<size_t>(id)];
}

eng::Node* ObjectPoolManager::_Spawn(eng::Node* templateObj, const eng::Vec3& position, const eng::Quat& rotation,
                                     eng::Node* parent) {
    Pool* pool = FindOrMakePool(templateObj);
    return pool ? pool->Spawn(position, rotation, parent) : nullptr;
}

eng::Node* ObjectPoolManager::_Spawn(eng::Node* templateObj, eng::Node* parent) {
    Pool* pool = FindOrMakePool(templateObj);
    return pool ? pool->Spawn(parent) : nullptr;
}

eng::Node* ObjectPoolManager::_Spawn(const std::string& path, const eng::Vec3& position, const eng::Quat& rotation,
                                     eng::Node* parent) {
    // An empty path has to stop here: pools precached from a node have an empty templateName and
    // would match it.
    if (path.empty()) {
        eng::Log::Info("Cant not spawn resource without path");
        return nullptr;
    }
    int32_t id = GetPoolID(path);
    if (id == -1) id = _New(path, 2);
    if (id == -1) return nullptr;
    return poolList[static_cast<size_t>(id)].Spawn(position, rotation, parent);
}

// Both waiting lists forget the object before any pool sees it, so a return by hand cancels the
// timed one. onDestroy is passed on to the pools and is true only when the manager is being
// destroyed.
void ObjectPoolManager::_Unspawn(eng::Node* object, bool onDestroy) {
    if (object) {
        listUnspawning.erase(std::remove_if(listUnspawning.begin(), listUnspawning.end(),
                                            [object](const eng::Handle<eng::Node>& h) { return h.Get() == object; }),
                             listUnspawning.end());
        // A copy returned by hand must not be pulled away later by a timed return it still had.
        DropTimedReturn(object->Id());
    }
    // The first pool that accepts the object ends the search.
    for (auto& pool : poolList)
        if (pool.Unspawn(object, onDestroy)) return;
    if (object) {
        // No pool took the object. It is hidden now because its destruction may wait until the end
        // of the frame.
        object->SetActive(false);
        eng::Destroy(object);
    }
}

// Starts or restarts the countdown: a copy with 0.5 seconds left that is passed in again with 3
// waits 3 more seconds.
void ObjectPoolManager::AutoUnSpawn(eng::Node* object, float duration) {
    if (!object) return;
    auto existing = autoUnspawnIndexes.find(object->Id());
    if (existing != autoUnspawnIndexes.end()) {
        autoUnSpawnObjects[existing->second].Time = duration;  // one pending return per object
        return;
    }
    autoUnSpawnObjects.push_back({eng::Handle<eng::Node>(object), duration});
    autoUnspawnIndexes[object->Id()] = autoUnSpawnObjects.size() - 1;
}

void ObjectPoolManager::DropTimedReturn(eng::ObjectId id) {
    auto it = autoUnspawnIndexes.find(id);
    if (it == autoUnspawnIndexes.end()) return;
    autoUnSpawnObjects.erase(autoUnSpawnObjects.begin() + static_cast<std::ptrdiff_t>(it->second));
    RebuildIndexes();
}

// Needed after an erase, because later entries move down: removing entry 1 of 4 turns positions 2
// and 3 into 1 and 2. Entries whose object is gone are left out, as they have no id to be found
// by.
void ObjectPoolManager::RebuildIndexes() {
    autoUnspawnIndexes.clear();
    for (size_t i = 0; i < autoUnSpawnObjects.size(); ++i)
        if (eng::Node* n = autoUnSpawnObjects[i].Go.Get()) autoUnspawnIndexes[n->Id()] = i;
}

// Here count is the total the pool should reach, also when the pool already exists.
int32_t ObjectPoolManager::_New(eng::Node* templateObj, int32_t count) {
    if (!templateObj) return -1;
    int32_t id = GetPoolID(templateObj);
    if (id != -1) {
        poolList[static_cast<size_t>(id)].MatchObjectCount(count);
        return id;
    }
    Pool pool;
    pool.template_ = templateObj;
    poolList.push_back(std::move(pool));
    poolList.back().MatchObjectCount(count);
    return static_cast<int32_t>(poolList.size()) - 1;
}

int32_t ObjectPoolManager::_New(const std::string& path, int32_t count) {
    auto asset = eng::Resources::Load<eng::TemplateAsset>(path);
    if (!asset || !asset->Root()) return -1;
    // The same root may already have a pool made from the node; it is reused, so the template does
    // not get a second one.
    int32_t id = GetPoolID(asset->Root());
    if (id != -1) {
        poolList[static_cast<size_t>(id)].MatchObjectCount(count);
        return id;
    }
    Pool pool;
    pool.templateName = path;
    pool.template_ = asset->Root();
    // template_ is only a handle to the asset's root, so the pool holds the asset as well to keep
    // that root alive.
    pool.templateAsset = asset;
    poolList.push_back(std::move(pool));
    poolList.back().MatchObjectCount(count);
    return static_cast<int32_t>(poolList.size()) - 1;
}

// Here count is added to what the pool has, unlike in _New: for a pool of 2, a count of 5 asks for
// 7 here and for 5 there.
int32_t ObjectPoolManager::_NewOrExpandPool(eng::Node* templateObj, const std::string& path, int32_t count) {
    int32_t id = GetPoolID(templateObj);
    if (id == -1 && !path.empty()) id = GetPoolID(path);
    if (id != -1) {
        Pool& pool = poolList[static_cast<size_t>(id)];
        pool.MatchObjectCount(count + pool.GetTotalObjectCount());
        return id;
    }
    Pool pool;
    pool.templateName = path;
    pool.template_ = templateObj;
    // Loaded by path again so that the pool has its own reference; the one in PreCachePool ends
    // with that routine.
    if (!path.empty()) pool.templateAsset = eng::Resources::Load<eng::TemplateAsset>(path);
    poolList.push_back(std::move(pool));
    poolList.back().MatchObjectCount(count);
    return static_cast<int32_t>(poolList.size()) - 1;
}

void ObjectPoolManager::PreCachePool(eng::Node* templateObj, int32_t count) {
    if (templateObj) _NewOrExpandPool(templateObj, std::string{}, count);
}

// The path is taken by value because the routine suspends during the load, when a reference to the
// caller's string could dangle. A load that yields no root adds no pool.
eng::Routine ObjectPoolManager::PreCachePool(std::string resourcePath, int32_t count) {
    auto loaded = co_await eng::Resources::LoadAsync<eng::TemplateAsset>(resourcePath);
    if (loaded && *loaded && (*loaded)->Root()) _NewOrExpandPool((*loaded)->Root(), resourcePath, count);
}

Pool* ObjectPoolManager::GetPool(const std::string& path) {
    for (auto& pool : poolList)
        if (pool.templateName == path) return &pool;
    return nullptr;
}

int32_t ObjectPoolManager::GetPoolID(const std::string& path) const {
    for (size_t i = 0; i < poolList.size(); ++i)
        if (poolList[i].templateName == path) return static_cast<int32_t>(i);
    return -1;
}

int32_t ObjectPoolManager::GetPoolID(const eng::Node* templateObj) const {
    // Without this test a null argument would match a pool whose template was destroyed, since its
    // handle is null too.
    if (!templateObj) return -1;
    for (size_t i = 0; i < poolList.size(); ++i)
        if (poolList[i].template_.Get() == templateObj) return static_cast<int32_t>(i);
    return -1;
}

eng::Routine ObjectPoolManager::_CoUnSpawn(eng::Handle<eng::Node> object, float delay) {
    // Listed once, before the wait, so that OnDestroy can find the object if the manager goes
    // first.
    if (std::none_of(listUnspawning.begin(), listUnspawning.end(), [&](auto& h) { return h == object; }))
        listUnspawning.push_back(object);
    co_await eng::WaitForSeconds(delay);
    // The handle is resolved only now, because the object may have been destroyed during the wait.
    _Unspawn(object.Get(), false);
}

}  // namespace Zembra::Util
