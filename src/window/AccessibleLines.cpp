// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "AccessibleLines.h"

#include "ResultList.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace {

// Answers Qt's accessibility queries for a ResultList with one table object and a cell object for
// each row asked for. Qt reaches asTable through the installed factory; the LinesTable made there
// reads rows, selection and focus from the widget at each call and keeps no copy of them. It keeps
// only the ids of the cells that cellAt has made, so a list of 2000 lines has no cell until one is
// asked for. A LineCell holds the list and a row number, and lives until the table forgets its
// cells.
class LinesTable;

// One line of the list, as a cell of the table.
class LineCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    LineCell(ResultList* list, int row) : list(list), row(row) {}

    // False once the list is destroyed, which nulls the QPointer, or has fewer lines than this row
    // needs: in a list of 3 lines, row 3 is not valid. The methods that read the item check this
    // first, as item(row) would then be null.
    bool isValid() const override { return list && row < list->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list->window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(list);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? list->item(row)->text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Cell; }

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect onViewport = list->visualItemRect(list->item(row));
        // The item's rectangle is relative to the viewport, not to the list with its frame, so the
        // viewport maps it to the screen. Only the corner moves; the size stays.
        return {list->viewport()->mapToGlobal(onViewport.topLeft()), onViewport.size()};
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.focusable = true;
        state.selectable = true;
        state.selected = list->item(row)->isSelected();
        // A list keeps its current row when the focus leaves it, so the row alone does not make a
        // cell focused.
        state.focused = list->hasFocus() && list->currentRow() == row;
        const QRect onViewport = list->visualItemRect(list->item(row));
        state.offscreen = !list->viewport()->rect().intersects(onViewport);
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast is needed before the pointer becomes void*: with two base classes, the table
        // cell part lies at another address than the object's start.
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    QPointer<ResultList> list;
    int row;
};

// The list as a table of one column. Its name, description, place and
// state are those of the widget.
class LinesTable : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit LinesTable(ResultList* list) : QAccessibleWidget(list, QAccessible::Table) {}
    // Qt's registry owns the cells, and as they have no QObject, no object's end removes them: the
    // table must do so.
    ~LinesTable() override { forgetCells(); }

    int childCount() const override { return lines()->count(); }
    // With one column, a child's index is its row.
    QAccessibleInterface* child(int index) const override { return cellAt(index, 0); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // The role and the parent are checked before the cast below: only a cell of this very
        // table is sure to be a LineCell.
        if (!child || child->role() != QAccessible::Cell || child->parent() != this)
            return -1;
        return static_cast<const LineCell*>(child)->rowIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = lines()->viewport()->mapFromGlobal(QPoint(x, y));
        const QListWidgetItem* item = lines()->itemAt(at);
        return item ? child(lines()->row(item)) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        // Without a current line currentRow() is -1, which cellAt turns into null.
        return lines()->hasFocus() ? child(lines()->currentRow()) : nullptr;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* cellAt(int row, int column) const override {
        if (column != 0 || row < 0 || row >= lines()->count())
            return nullptr;
        // A row asked for the first time gets an entry of 0, which is no valid id, and the
        // reference lets the new id be stored in place. Later calls for that row return the same
        // cell, until forgetCells.
        QAccessible::Id& id = cells[row];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new LineCell(lines(), row));
        return QAccessible::accessibleInterface(id);
    }
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return 1; }
    int rowCount() const override { return lines()->count(); }

    int selectedCellCount() const override { return int(lines()->selectedItems().size()); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> found;
        for (const int row : selectedRows())
            found << child(row);
        return found;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        QList<int> rows;
        // The rows come in the order in which Qt gives the selected items, which need not be that
        // of the list.
        for (const QListWidgetItem* item : lines()->selectedItems())
            rows << lines()->row(item);
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override {
        const QListWidgetItem* item = lines()->item(row);
        return item && item->isSelected();
    }
    bool selectRow(int row) override {
        // item() gives null for a row outside the list, so such a request changes nothing and
        // returns false.
        QListWidgetItem* item = lines()->item(row);
        // This moves the current line too, so focusChild then names the same row; what happens to
        // other selected lines follows the list's selection mode.
        if (item)
            lines()->setCurrentItem(item);
        return item;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override {
        QListWidgetItem* item = lines()->item(row);
        if (item)
            item->setSelected(false);
        return item;
    }
    bool unselectColumn(int) override { return false; }

    // The list only empties and appends; a cell is made anew after any
    // change, so that none stands for another line than its own.
    void modelChange(QAccessibleTableModelChangeEvent*) override { forgetCells(); }

  private:
    ResultList* lines() const { return static_cast<ResultList*>(widget()); }

    // Deletes the cells through their ids, then drops the ids: a kept one would make cellAt look
    // up a cell that is gone. Pointers to cells handed out earlier are invalid afterwards.
    void forgetCells() {
        for (const QAccessible::Id id : std::as_const(cells))
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        cells.clear();
    }

    // Row to the id of its cell; mutable, as the const cellAt fills it on demand.
    mutable QHash<int, QAccessible::Id> cells;
};

// Goes by the object's type, not by the class name given. Null for any other object leaves it to
// Qt's other factories; Qt owns the table returned.
QAccessibleInterface* asTable(const QString&, QObject* object) {
    auto* list = qobject_cast<ResultList*>(object);
    return list ? new LinesTable(list) : nullptr;
}

} // namespace

void tellOfResultListsAsTables() {
    // Qt keeps the interface it first makes for an object, so a list queried before this call
    // would not become a table.
    QAccessible::installFactory(asTable);
}
