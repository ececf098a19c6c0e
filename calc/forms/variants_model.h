#pragma once
// The item model of the variants window's grid over a VariantSet: one
// column per column of the set, one row per input field, then a heading,
// the results, a heading and the departures. Each column is computed as the
// batch computes its variant (ComputeVariant), again whenever the set
// changes it; cells that differ from the form's column are marked. Edits
// typed into the grid become the set's steps.

#include <QAbstractTableModel>
#include <QFont>
#include <string>
#include <vector>

#include "variant_scenario.h"
#include "variant_set.h"

class VariantsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Variants of routes read the town of `folder`; `font` is the cells'.
    VariantsModel(
        VariantSet& set, std::string folder, const QFont& font, QObject* parent = nullptr);

    // The rows.
    static int InputRow(std::string CostInputs::*member);
    static int ResultRow(int result);    // in the order of ResultFields()
    static int DepartureRow(int speed);  // in the order of kScheduleSpeedsKmh
    static int RowCount();
    static int ResultsHeadingRow();
    static int DeparturesHeadingRow();
    // The input field of a row; nullptr below the inputs.
    static const InputField* FieldAt(int row);

    const VariantSet& Set() const { return Variants; }
    const VariantScenario& ScenarioAt(int column) const
    {
        return Scenarios[static_cast<std::size_t>(column)];
    }
    // The column has results, not a refusal across its rows.
    bool Computed(int column) const;
    // Why a column has no results, in the window's words.
    QString RefusalText(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // After every change of the set: columns computed anew, the undo
    // history or the modified mark may have changed.
    void SetChanged();

private:
    void BeforeChange(const VariantSetChange& change);
    void AfterChange(const VariantSetChange& change);
    QVariant InputData(int row, int column, int role) const;
    QVariant ResultData(int row, int column, int role) const;

    VariantSet& Variants;
    std::string Folder;
    QFont Plain;
    QFont Marked;
    std::vector<VariantScenario> Scenarios;
};
