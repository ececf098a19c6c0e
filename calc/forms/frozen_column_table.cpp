/*
 * Shows a table whose first column stays in place while the rest scrolls sideways. A second view,
 * laid over the left edge, shares the model and selection model and shows only column 0. Fit
 * copies that column's width, the row heights and the spans to the overlay and places it. The two
 * vertical scroll bars drive each other, so rows stay aligned.
 */
#include "frozen_column_table.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

FrozenColumnTable::FrozenColumnTable(QAbstractItemModel* model, QWidget* parent)
    : QTableView(parent)
    , Frozen(new QTableView(this))
{
    setModel(model);
    Frozen->setObjectName(QStringLiteral("FormColumn"));
    Frozen->setModel(model);
    Frozen->setSelectionModel(selectionModel());
    Frozen->setFocusPolicy(Qt::NoFocus);
    Frozen->verticalHeader()->hide();
    Frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Frozen->setVerticalScrollMode(ScrollPerPixel);
    Frozen->setEditTriggers(NoEditTriggers);
    Frozen->setWordWrap(true);
    Frozen->setFrameShape(QFrame::NoFrame);
    // A line between the first column and the rest.
    Frozen->setStyleSheet(QStringLiteral("QTableView { border-right: 2px solid palette(mid); }"));
    // Puts the scrolling cells beneath the overlay, so cells scrolled under column 0 are covered.
    viewport()->stackUnder(Frozen);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    connect(model, &QAbstractItemModel::columnsInserted, this, [this] { Fit(); });
    connect(model, &QAbstractItemModel::columnsRemoved, this, [this] { Fit(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { Fit(); });
    // A row height change is copied directly, without a full Fit.
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
        [this](int row, int, int height) { Frozen->setRowHeight(row, height); });
    // The link runs both ways without looping, because setting a scroll bar to its current value
    // emits nothing.
    connect(Frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
        &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, Frozen->verticalScrollBar(),
        &QAbstractSlider::setValue);
}

void FrozenColumnTable::Fit()
{
    const int columns = model()->columnCount();
    const int rows = model()->rowCount();
    if (columns == 0)
        return;
    for (int column = 1; column < columns; ++column)
        Frozen->setColumnHidden(column, true);
    Frozen->setColumnHidden(0, false);
    Frozen->setColumnWidth(0, columnWidth(0));
    // Old spans are cleared before copying, so a span removed from the main view does not linger.
    Frozen->clearSpans();
    for (int row = 0; row < rows; ++row)
        Frozen->setRowHeight(row, rowHeight(row));
    // A span answers for every row it covers: set each once, from its top.
    for (int row = 0; row < rows; row += std::max(1, rowSpan(row, 0)))
        if (rowSpan(row, 0) > 1)
            Frozen->setSpan(row, 0, rowSpan(row, 0), 1);
    Frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // The overlay sits just right of the vertical header and inside the frame. It is tall enough
    // to cover the horizontal header and the viewport.
    Frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
        viewport()->height() + horizontalHeader()->height());
    Frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void FrozenColumnTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    Fit();
}

void FrozenColumnTable::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The scroll range takes in columns added or widened just now, not
    // only at the next layout: the last of them is brought into view whole.
    updateGeometries();
    QTableView::scrollTo(index, hint);
    // Column 0 is drawn by the overlay and is always in view.
    if (index.column() == 0)
        return;
    // A cell whose left edge lies under the overlay is scrolled back by the part hidden. With the
    // overlay 120 px wide and the cell's left at 80, the bar moves back 40.
    const int hidden = Frozen->width() - visualRect(index).left();
    if (hidden > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}
