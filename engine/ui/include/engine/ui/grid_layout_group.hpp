#pragma once
/// Grid layout: children in cells of one size, filled row by row or column by column.
///
/// Cell counts: a fixed column (row) count puts that many cells on a row (column) and as many
/// rows (columns) as the children need; a flexible grid fits as many cells as the padded width
/// (height) holds, at least one. The block of cells actually used (at most one per child, at
/// least one) is placed by the child alignment. Child i takes cell (i mod n, i div n) along the
/// start axis, n being the cells per row (or column); a right or bottom start corner mirrors the
/// column or row. As a layout element the grid reports, horizontally, min and preferred widths
/// from the constraint (a flexible grid: 1 and ceil(sqrt(children)) columns) and, vertically,
/// the height of the rows the children need at the current width. Flexible sizes are -1.

#include "engine/ui/layout_group.hpp"

namespace eng {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;

    Corner StartCorner() const noexcept { return startCorner_; }
    void SetStartCorner(Corner c) { SetProperty(startCorner_, c); }
    Axis StartAxis() const noexcept { return startAxis_; }
    void SetStartAxis(Axis a) { SetProperty(startAxis_, a); }
    /// Size of every cell (default 100 x 100).
    Vec2 CellSize() const noexcept { return cellSize_; }
    void SetCellSize(Vec2 v) { SetProperty(cellSize_, v); }
    /// Space between cells (default 0 x 0).
    Vec2 Spacing() const noexcept { return spacing_; }
    void SetSpacing(Vec2 v) { SetProperty(spacing_, v); }
    Constraint GetConstraint() const noexcept { return constraint_; }
    void SetConstraint(Constraint c) { SetProperty(constraint_, c); }
    /// Columns or rows for a fixed constraint (default 2; values below 1 store 1).
    int ConstraintCount() const noexcept { return constraintCount_; }
    void SetConstraintCount(int n) { SetProperty(constraintCount_, n < 1 ? 1 : n); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

protected:
    /// Axis 0 sets the children's anchors (top-left) and sizes; axis 1 places them in cells.
    void SetCellsAlongAxis(int axis);

private:
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Vec2 cellSize_{100, 100};
    Vec2 spacing_{0, 0};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace eng
