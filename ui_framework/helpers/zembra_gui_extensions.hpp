#pragma once
// ZembraGUIExtensions: empties a node. In the running scene each child is detached first and
// destroyed at the end of the frame; outside it (a template, a detached tree) at once.

namespace eng {
class Node;
}

namespace Zembra::GUI {

class ZembraGUIExtensions {
public:
    /// Destroys every child of `t` (nothing for null).
    static void DestroyChildren(eng::Node* t);
};

}  // namespace Zembra::GUI
