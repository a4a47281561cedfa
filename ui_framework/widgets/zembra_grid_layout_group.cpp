/*
 * Arranges children in a grid of equal cells. The input passes report the width and then the
 * height the grid wants, and the height of a flexible grid depends on the current width.
 * SetCellsAlongAxis then runs once per axis: the horizontal pass only sizes and anchors the
 * children, and the vertical pass works out the block and places each child on both axes. Column
 * and row counts are at least 1 before anything is divided by them.
 */
#include "ui_framework/widgets/zembra_grid_layout_group.hpp"

#include <climits>
#include <cmath>
#include <vector>

#include "engine/ui/rect_transform.hpp"

namespace Zembra::UI {

namespace {

/// ceil(n / d) for d >= 1 without overflow.
int CeilDiv(int n, int d) { return n / d + (n % d > 0 ? 1 : 0); }

/// `v` below `lo` gives `lo`, else above `hi` gives `hi`: the lower test comes first, so an
/// empty range (hi < lo) yields `hi` for any v >= lo.
int ClampLowFirst(int v, int lo, int hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

/// Rows (or columns) the children fill at `perLine` per line, from the float formula
/// ceil(n / perLine - 0.001) of the input pass.
int LinesFor(int n, int perLine) {
    // The 0.001 keeps float error from adding a line: 6 children at 3 per line give ceil(1.999) =
    // 2, and 7 give ceil(2.332) = 3.
    return static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(perLine) - 0.001f));
}

}  // namespace

int ZembraGridLayoutGroup::CellsThatFit(float length, float step) {
    if (!(step > 0)) return INT_MAX;
    // The small addition lets a cell that fits exactly still count when rounding leaves the length
    // a hair short.
    const float fit = std::floor((length + 0.001f) / step);
    // Written as a negated test so that a NaN also ends up here and gives 1.
    if (!(fit >= 1)) return 1;
    // INT_MAX as a float rounds up to 2^31, so the test has to be >=; converting a float that
    // large to int would be undefined.
    return fit >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(fit);
}

void ZembraGridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(RectChildren().size());
    int minColumns = 1, preferredColumns = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = m_ConstraintCount;
    } else if (m_Constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = LinesFor(n, m_ConstraintCount);
    } else {
        // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children
        // give ceil(3.16) = 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float pad = static_cast<float>(Padding().Horizontal());
    // Each column brings one spacing and the last one is taken off again. Three columns of 100
    // with spacing 10 and padding 20 need 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(pad + (m_CellSize.x + m_Spacing.x) * static_cast<float>(minColumns) - m_Spacing.x,
                          pad + (m_CellSize.x + m_Spacing.x) * static_cast<float>(preferredColumns) - m_Spacing.x,
                          -1, 0);
}

void ZembraGridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(RectChildren().size());
    int rows = 0;
    if (m_Constraint == Constraint::FixedColumnCount) {
        rows = LinesFor(n, m_ConstraintCount);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        rows = m_ConstraintCount;
    } else {
        // Reads the rectangle's actual width, so the horizontal layout must be done first. One
        // spacing is added because the last cell needs no gap: width 340, padding 20 and spacing
        // 10 give 330 / 110 = 3 columns, so 7 children take 3 rows.
        const eng::RectTransform* rt = GetRectTransform();
        const float width = rt ? rt->Size().x : 0;
        const int columns =
            CellsThatFit(width - static_cast<float>(Padding().Horizontal()) + m_Spacing.x, m_CellSize.x + m_Spacing.x);
        rows = CeilDiv(n, columns);
    }
    const float space =
        static_cast<float>(Padding().Vertical()) + (m_CellSize.y + m_Spacing.y) * static_cast<float>(rows) - m_Spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void ZembraGridLayoutGroup::SetCellsAlongAxis(int axis) {
    // Placing a child runs its hooks, which may destroy any node: hold everything by handle.
    const eng::Handle<ZembraGridLayoutGroup> self(this);
    std::vector<eng::Handle<eng::RectTransform>> children(RectChildren().begin(), RectChildren().end());
    const int n = static_cast<int>(children.size());
    if (axis == 0) {
        for (const auto& h : children) {
            if (!self.Get()) return;
            eng::RectTransform* c = h.Get();
            if (!c) continue;
            tracker_.Add(this, c,
                         eng::DrivenTransformProperties::Anchors | eng::DrivenTransformProperties::AnchoredPosition |
                             eng::DrivenTransformProperties::SizeDelta);
            // Keeps the current anchored position; the final place is set in the vertical pass,
            // once both sides of the rectangle are known.
            c->SetLayout({0, 1}, {0, 1}, c->AnchoredPosition(), m_CellSize);
        }
        return;
    }
    const eng::RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const eng::Vec2 size = rt->Size();
    int cellsX = 1, cellsY = 1;
    if (m_Constraint == Constraint::FixedColumnCount) {
        cellsX = m_ConstraintCount;
        // Children that fit in one row leave cellsY at 1; 7 children in 3 columns give 3 rows.
        if (n > cellsX) cellsY = CeilDiv(n, cellsX);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        cellsY = m_ConstraintCount;
        if (n > cellsY) cellsX = CeilDiv(n, cellsY);
    } else {
        cellsX = CellsThatFit(size.x - static_cast<float>(Padding().Horizontal()) + m_Spacing.x, m_CellSize.x + m_Spacing.x);
        cellsY = CellsThatFit(size.y - static_cast<float>(Padding().Vertical()) + m_Spacing.y, m_CellSize.y + m_Spacing.y);
    }
    int perLine = 1, usedX = 1, usedY = 1;
    if (m_StartAxis == Axis::Horizontal) {
        perLine = cellsX;
        // A fixed column count stays reserved even when it is not filled: 2 children in 4 columns
        // of 100 with spacing 10 still make a block 430 wide, and alignment works on that block. A
        // flexible grid is cut down to the number of children.
        usedX = m_Constraint == Constraint::FixedColumnCount ? m_ConstraintCount : ClampLowFirst(cellsX, 1, n);
        // cellsX may be INT_MAX here when a cell takes no room; CeilDiv copes because it does not
        // add the divisor to n.
        usedY = ClampLowFirst(cellsY, 1, CeilDiv(n, cellsX));
    } else {
        perLine = cellsY;
        usedY = m_Constraint == Constraint::FixedRowCount ? m_ConstraintCount : ClampLowFirst(cellsY, 1, n);
        usedX = ClampLowFirst(cellsX, 1, CeilDiv(n, cellsY));
    }
    const float requiredX = static_cast<float>(usedX) * m_CellSize.x + static_cast<float>(usedX - 1) * m_Spacing.x;
    const float requiredY = static_cast<float>(usedY) * m_CellSize.y + static_cast<float>(usedY - 1) * m_Spacing.y;
    const eng::Vec2 start{GetStartOffset(0, requiredX), GetStartOffset(1, requiredY)};
    // The corner's number holds both directions: odd values start at the right, values of 2 and
    // above start at the bottom.
    const bool mirrorX = static_cast<int>(m_StartCorner) % 2 == 1;
    const bool mirrorY = static_cast<int>(m_StartCorner) / 2 == 1;
    for (int i = 0; i < n; ++i) {
        int x = m_StartAxis == Axis::Horizontal ? i % perLine : i / perLine;
        int y = m_StartAxis == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirrors inside the used block, not the whole rectangle: with 3 used columns, column 0
        // becomes 2.
        if (mirrorX) x = usedX - 1 - x;
        if (mirrorY) y = usedY - 1 - y;
        if (!self.Get()) return;
        if (eng::RectTransform* c = children[static_cast<size_t>(i)].Get())
            SetChildAlongAxis(c, 0, start.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(x), m_CellSize.x);
        if (!self.Get()) return;
        if (eng::RectTransform* c = children[static_cast<size_t>(i)].Get())
            SetChildAlongAxis(c, 1, start.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(y), m_CellSize.y);
    }
}

}  // namespace Zembra::UI
