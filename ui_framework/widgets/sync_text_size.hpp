#pragma once
// SyncTextSize: holds a group of best-fit texts to one common size, the smallest size best fit
// chose for any of them (in canvas units). The
// size becomes every text's best-fit maximum, which also bounds the sizes measured next time, so
// the common size only shrinks while the component lives.
//
// It measures once `timeDelaySync` seconds of real time after it starts, and again every
// `cycleResizeOnUpdate` seconds of real time when that is above 0. A first text without a canvas,
// or a canvas scale of 0, leaves the sizes as they are.

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"

namespace Zembra::UI {

class SyncTextSize : public eng::Component {
public:
    std::vector<eng::Handle<eng::Text>> texts;
    float timeDelaySync = 0.1f;
    float cycleResizeOnUpdate = 0;
    int curMinSize = 10000;
    float cycleCheck = 0;

    /// Measures the group and applies the size when it changed.
    void RecalculateSize();
    /// The smallest chosen best-fit size of the shown texts, or `curMinSize` when it cannot be told.
    int GetMinSize() const;
    /// Sets every shown text's best-fit maximum to max(`curMinSize`, its best-fit minimum).
    void ApplySize();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Zembra::UI
