#pragma once
// ObjectPoolManager: hands out copies of template objects, takes them back for reuse, and can
// return a copy by itself after a time. One manager; every spawn makes it when there is none.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "ui_framework/pools/pool.hpp"

namespace Zembra::Util {

/// A pending timed return.
struct AutoUnspawnObj {
    eng::Handle<eng::Node> Go;
    float Time = 0;
};

class ObjectPoolManager : public eng::Component {
public:
    /// The one manager.
    static eng::Handle<ObjectPoolManager> instance;

    std::vector<Pool> poolList;
    std::vector<AutoUnspawnObj> autoUnSpawnObjects;
    std::unordered_map<eng::ObjectId, size_t, eng::ObjectIdHash> autoUnspawnIndexes;
    std::vector<eng::Handle<eng::Node>> listUnspawning;

    // --- class-wide entries ---
    static eng::Node* Spawn(eng::Node* templateObj);
    static eng::Node* Spawn(eng::Node* templateObj, const eng::Vec3& position, const eng::Quat& rotation,
                            eng::Node* parent);
    static eng::Node* Spawn(eng::Node* templateObj, eng::Node* parent);
    static eng::Node* Spawn(const std::string& path);
    static eng::Node* SpawnResourcesBundle(const std::string& path);
    static eng::Node* Spawn(const std::string& path, const eng::Vec3& position, const eng::Quat& rotation,
                            eng::Node* parent);
    static eng::Node* SpawnAutoDestroy(const std::string& path, const eng::Vec3& position, const eng::Quat& rotation,
                                       float duration);
    static eng::Node* SpawnAutoDestroy(eng::Node* templateObj, const eng::Vec3& position, const eng::Quat& rotation,
                                       float duration);
    static eng::Node* SpawnAutoDestroy(const std::string& path, float duration);
    static eng::Node* SpawnAutoUnSpawn(eng::Node* templateObj, float duration, eng::Node* parent);
    static eng::Node* SpawnDieBloodStain(const std::string& path, const eng::Vec3& position, const eng::Quat& rotation,
                                         float dis, float duration);
    /// Returns an object to its pool; without a manager it is destroyed.
    static void Unspawn(eng::Node* object);
    static int32_t New(eng::Node* templateObj, int32_t count);
    /// Makes the manager when there is none.
    static void Init();
    /// Clears every pool and forgets them.
    static void ClearAll();
    /// The manager's node, or null.
    static eng::Node* GetOPMTransform();

    // --- operations on the manager ---
    eng::Node* _Spawn(eng::Node* templateObj, const eng::Vec3& position, const eng::Quat& rotation, eng::Node* parent);
    eng::Node* _Spawn(eng::Node* templateObj, eng::Node* parent);
    eng::Node* _Spawn(const std::string& path, const eng::Vec3& position, const eng::Quat& rotation, eng::Node* parent);
    void _Unspawn(eng::Node* object, bool onDestroy);
    void AutoUnSpawn(eng::Node* object, float duration);
    int32_t _New(eng::Node* templateObj, int32_t count);
    int32_t _New(const std::string& path, int32_t count);
    int32_t _NewOrExpandPool(eng::Node* templateObj, const std::string& path, int32_t count);
    void PreCachePool(eng::Node* templateObj, int32_t count);
    /// A routine to run on the manager: loads the template asynchronously, then grows its pool.
    eng::Routine PreCachePool(std::string resourcePath, int32_t count);
    Pool* GetPool(const std::string& path);
    int32_t GetPoolID(const std::string& path) const;
    int32_t GetPoolID(const eng::Node* templateObj) const;
    /// A routine to run on the manager: returns `object` after `delay` seconds of scaled time.
    eng::Routine _CoUnSpawn(eng::Handle<eng::Node> object, float delay);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static ObjectPoolManager* Manager();
    Pool* FindOrMakePool(eng::Node* templateObj);
    void DropTimedReturn(eng::ObjectId id);
    void RebuildIndexes();
};

}  // namespace Zembra::Util
