#pragma once
// One pool of copies of a template object: inactive copies wait under the pool manager's
// object and the last returned one is reused first.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/resources.hpp"

namespace Zembra::Util {

class Pool {
public:
    Pool() = default;

    /// The resource path the pool was made for; empty for a template handed in directly.
    std::string templateName;
    /// The template copies are made from.
    eng::Handle<eng::Node> template_;
    /// The loaded template asset, kept while the pool uses it (pools made from a path).
    std::shared_ptr<eng::TemplateAsset> templateAsset;
    /// Returned copies, inactive, in return order.
    std::vector<eng::Handle<eng::Node>> inactiveList;
    /// Copies handed out and not yet returned.
    std::vector<eng::Handle<eng::Node>> activeList;
    /// The most copies that pre-warming brings the pool to.
    int32_t cap = 1000;

    /// Hands out a copy placed locally under `parent`, or in the world when there is none.
    eng::Node* Spawn(const eng::Vec3& position, const eng::Quat& rotation, eng::Node* parent);
    /// Hands out a copy under `parent` (the scene root when null) without placing it.
    eng::Node* Spawn(eng::Node* parent);
    /// Takes a copy back; false when it is not this pool's.
    bool Unspawn(eng::Node* object, bool onDestroy);
    /// Makes inactive copies until the pool holds `count` (ignored beyond the cap).
    void MatchObjectCount(int32_t count);
    /// Inactive plus active copies.
    int32_t GetTotalObjectCount() const;
    /// Destroys every copy and releases the template asset.
    void Clear();

private:
    eng::Node* MakeCopy(eng::Node* parent);
    eng::Node* TakeInactive();
    eng::Node* TakeOrMake(eng::Node* parent);
    eng::Node* HandOut(eng::Node* copy);
};

}  // namespace Zembra::Util
