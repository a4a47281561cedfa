/*
 * Places children in equal cells, filling rows or columns from a chosen corner. The two calculate
 * methods turn the child count into a requested size, and SetCellsAlongAxis then does the placing.
 * The horizontal step gives cells their size and anchors, while the vertical step sets both
 * coordinates, because a cell's place depends on the final width and height together. Widths must
 * therefore be settled before the vertical input is calculated.
 */
#include "engine/ui/grid_layout_group.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/rect_transform.hpp"
#include "layout_sweep.hpp"

namespace eng {

namespace {
// Cells of `step` (cell plus spacing) that fit in `length`: at least one, and every cell when
// a cell takes no room.
int CellsThatFit(float length, float step) {
    // Without this case a zero step would divide by zero and a negative one would give a negative
    // count.
    if (step <= 0) return INT_MAX;
    // The small addition absorbs rounding: a length of 329.9999 with a step of 110 still counts as
    // 3 cells, not 2.
    const float fit = std::floor((length + 0.001f) / step);
    if (!(fit >= 1)) return 1;  // also for a length that is not a number
    // Converting a float beyond the int range is undefined behaviour, so large results are capped
    // before the cast.
    return fit >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(fit);
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(RectChildren().size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // Rounds up to whole columns: 7 children in 3 rows give 2.33, so 3 columns. The small
        // subtraction keeps an exact result such as 6 / 3 from being pushed to 3 by rounding.
        minColumns = preferredColumns = static_cast<int>(std::ceil(n / static_cast<float>(constraintCount_) - 0.001f));
    } else {
        minColumns = 1;
        // Without a fixed count the grid prefers a near square: 10 children have a root of about
        // 3.16 and so ask for 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float pad = static_cast<float>(Padding().Horizontal());
    // There is one gap fewer than there are columns, hence the last spacing is taken off. With
    // padding 20, cells of 100, spacing 10 and 3 columns the width is 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(RectChildren().size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(constraintCount_) - 0.001f));
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        // The row count comes from the current width, so the horizontal control pass must have run
        // first; a stale width would give the wrong height.
        const RectTransform* rt = GetRectTransform();
        const float width = rt ? rt->Size().x : 0;
        // One spacing is added to the length because the last cell needs no gap after it: 3 cells
        // of 100 with spacing 10 fill 320, and 330 / 110 gives 3.
        const int cellCountX = CellsThatFit(width - Padding().Horizontal() + spacing_.x, cellSize_.x + spacing_.x);
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(cellCountX)));
    }
    const float space = static_cast<float>(Padding().Vertical()) + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const ui_detail::SweepChildren children(*this, RectChildren());
    const int n = static_cast<int>(children.size());
    if (axis == 0) {
        for (size_t i = 0; i < children.size() && children.GroupAlive(); ++i) {
            RectTransform* c = children[i];
            if (!c) continue;
            tracker_.Add(this, c,
                         DrivenTransformProperties::Anchors | DrivenTransformProperties::AnchoredPosition |
                             DrivenTransformProperties::SizeDelta);
            // Anchors go to the parent's top left corner and the size becomes the cell size. The
            // position is passed back unchanged, since the vertical step sets it.
            c->SetLayout({0, 1}, {0, 1}, c->AnchoredPosition(), cellSize_);
        }
        return;
    }
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const Vec2 size = rt->Size();
    int cellCountX = 1, cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        // Integer division rounded up: 7 children in 3 columns make 2 full rows and one more for
        // the remainder.
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        cellCountX = CellsThatFit(size.x - Padding().Horizontal() + spacing_.x, cellSize_.x + spacing_.x);
        cellCountY = CellsThatFit(size.y - Padding().Vertical() + spacing_.y, cellSize_.y + spacing_.y);
    }
    // The corner's value is split in two: an odd value mirrors the columns, and a value of 2 or 3
    // mirrors the rows.
    const int cornerX = static_cast<int>(startCorner_) % 2;
    const int cornerY = static_cast<int>(startCorner_) / 2;
    int cellsPerMainAxis, usedX, usedY;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts are cut to the cells really occupied, so alignment works on the visible block. If
        // 5 columns fit but there are 2 children, the block is 2 wide and 1 high.
        usedX = std::clamp(cellCountX, 1, std::max(1, n));
        usedY = std::clamp(cellCountY, 1, std::max(1, static_cast<int>(std::ceil(n / static_cast<float>(cellsPerMainAxis)))));
    } else {
        cellsPerMainAxis = cellCountY;
        usedY = std::clamp(cellCountY, 1, std::max(1, n));
        usedX = std::clamp(cellCountX, 1, std::max(1, static_cast<int>(std::ceil(n / static_cast<float>(cellsPerMainAxis)))));
    }
    const Vec2 required{usedX * cellSize_.x + (usedX - 1) * spacing_.x, usedY * cellSize_.y + (usedY - 1) * spacing_.y};
    const Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n && children.GroupAlive(); ++i) {
        RectTransform* cell = children[static_cast<size_t>(i)];
        if (!cell) continue;
        int x, y;
        if (startAxis_ == Axis::Horizontal) {
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        // Mirroring happens within the used cells: with 3 used columns, column 0 becomes 2.
        if (cornerX == 1) x = usedX - 1 - x;
        if (cornerY == 1) y = usedY - 1 - y;
        SetChildAlongAxis(cell, 0, start.x + (cellSize_.x + spacing_.x) * x, cellSize_.x);
        // Setting the first axis may run hooks that destroy or move the child or the group, so
        // both are looked up again before the second.
        if (children.GroupAlive() && children[static_cast<size_t>(i)])
            SetChildAlongAxis(cell, 1, start.y + (cellSize_.y + spacing_.y) * y, cellSize_.y);
    }
}

}  // namespace eng
