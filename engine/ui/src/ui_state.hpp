#pragma once
// Process-wide UI bookkeeping: which engine the UI steps run on, and the registries of
// canvases, event systems, layout groups and queued layout roots. Main thread only.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/scene/object.hpp"

namespace eng {

class Canvas;
class Engine;
class EventSystem;
class LayoutGroup;
class RectTransform;

struct UIState {
    Engine* engine = nullptr;
    std::vector<Handle<Canvas>> canvases;
    std::vector<Handle<EventSystem>> eventSystems;
    std::vector<Handle<LayoutGroup>> layoutGroups;
    std::vector<Handle<RectTransform>> dirtyLayouts;
    std::vector<Handle<RectTransform>> passRoots;  // roots whose layout pass is running now
    int rebuildDepth = 0;
};

UIState& UI();

/// Moves on whenever a rect transform or a layout group is destroyed or a rect transform's node
/// changes parent: code that keeps raw pointers to rectangles across hooks compares it to know
/// when to look them up again. Process-wide and never reset, unlike the UI state.
inline uint64_t& LayoutTreeEpoch() {
    static uint64_t epoch = 0;
    return epoch;
}

/// Adds `h` unless present (absent handles are dropped on the way).
template <class T>
void RegisterHandle(std::vector<Handle<T>>& list, T* object) {
    std::erase_if(list, [](const Handle<T>& h) { return !h; });
    for (auto& h : list)
        if (h.Get() == object) return;
    list.emplace_back(object);
}

/// Removes `object` (and absent handles).
template <class T>
void UnregisterHandle(std::vector<Handle<T>>& list, T* object) {
    std::erase_if(list, [object](const Handle<T>& h) { return !h || h.Get() == object; });
}

}  // namespace eng
