#pragma once
// ZembraGridLayoutGroup: the toolkit's grid, except that a fixed column (row) count always
// reserves that many columns (rows). With fewer children than columns each child keeps the place
// it would have in a full row, and the child alignment places the whole block, not only the
// children.
//
// A cell plus spacing of 0 or less counts as room for the largest int32 cells (so one row or
// column); no size that is not finite is ever turned into an integer.

#include "engine/ui/layout_group.hpp"

namespace Zembra::UI {

class ZembraGridLayoutGroup : public eng::LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    ZembraGridLayoutGroup() = default;
    ZembraGridLayoutGroup(const ZembraGridLayoutGroup&) = default;

    Corner startCorner() const noexcept { return m_StartCorner; }
    void setStartCorner(Corner c) { SetProperty(m_StartCorner, c); }
    Axis startAxis() const noexcept { return m_StartAxis; }
    void setStartAxis(Axis a) { SetProperty(m_StartAxis, a); }
    /// Size of every cell (default 100 x 100).
    eng::Vec2 cellSize() const noexcept { return m_CellSize; }
    void setCellSize(eng::Vec2 v) { SetProperty(m_CellSize, v); }
    /// Space between cells (default 0 x 0).
    eng::Vec2 spacing() const noexcept { return m_Spacing; }
    void setSpacing(eng::Vec2 v) { SetProperty(m_Spacing, v); }
    Constraint constraint() const noexcept { return m_Constraint; }
    void setConstraint(Constraint c) { SetProperty(m_Constraint, c); }
    /// Columns or rows of a fixed constraint (default 2; a value below 1 stores 1).
    int constraintCount() const noexcept { return m_ConstraintCount; }
    void setConstraintCount(int n) { SetProperty(m_ConstraintCount, n < 1 ? 1 : n); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

    /// Cells of `step` (cell plus spacing) that fit in `length`: at least 1, the largest int32
    /// when a cell takes no room (also for a length that is not a number: 1).
    static int CellsThatFit(float length, float step);

protected:
    /// Axis 0 anchors every child at the top left with the cell size; axis 1 places them.
    void SetCellsAlongAxis(int axis);

private:
    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    eng::Vec2 m_CellSize{100, 100};
    eng::Vec2 m_Spacing{0, 0};
    Constraint m_Constraint = Constraint::Flexible;
    int m_ConstraintCount = 2;
};

}  // namespace Zembra::UI
