#pragma once
// ResourceDisplay: one counter of the resource bar (gold, energy, story tickets). It shows the
// record entry named `ResourceName`, a regenerating value when `isGTTG`, else a material, and
// redraws only when that value changes: the label, the infinite group and a short shake of the
// icon, whose scale is set back to 1 shortly after on real time. While `isDelaying` holds (the
// gold flight holds the gold counter) record refreshes leave it alone.

#include <cstdint>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

class ResourceDisplay : public eng::Component {
public:
    /// A value no record holds, so the first refresh always draws.
    static constexpr int64_t kUnsetValue = -10202020;
    /// Values above this may show as infinite.
    static constexpr int64_t kInfiniteAbove = 1000000000;

    eng::Handle<eng::Text> lbCount;
    eng::Handle<eng::Image> icon;
    eng::Handle<eng::Node> infiniteGrp;
    /// Values above kInfiniteAbove may show as infinite.
    bool canInfinite = false;
    /// Passed to the count formatter.
    bool getShorten = true;
    /// The record entry shown: a material name, or a regenerating value's name with `isGTTG`.
    std::string ResourceName;
    bool isGTTG = false;
    /// The value shown.
    int64_t CurVal = kUnsetValue;
    /// While true, record refreshes do not move the counter.
    bool isDelaying = false;
    /// Seconds of real time until the icon's scale is set back to 1.
    float resetScaleIcon = 0.3f;

    /// Redraws from the session's record unless held or without a record with an account part.
    void SyncNetworkData();
    /// Redraws with `val` when it differs from the value shown.
    void UpdateValue(int64_t val);
    /// Shakes the icon, writes the label and the infinite group, and (with `isUpdateCurVal`)
    /// takes `val` as the value shown.
    void UpdateValue(int64_t val, bool isUpdateCurVal);
    /// Holds (true) or releases (false) the counter.
    void DelaySync(bool isDelay) { isDelaying = isDelay; }

    /// The record's value of `ResourceName`; 0 when the entry or its list is missing.
    int64_t RecordValue() const;

protected:
    void Update() override;
};
