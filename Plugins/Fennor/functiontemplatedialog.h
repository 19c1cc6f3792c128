#pragma once

#include "childview.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class CDataBase;
class QCheckBox;

namespace Ui {
class functiontemplateDialog;
}

// The editor of one model's function row in dataInfo: 19 boxes in four groups, each bound to one
// column, and the save button. Unsaved changes are dropped whenever an editor is hidden.
class functiontemplateDialog : public ChildView
{
    Q_OBJECT
    Q_PROPERTY(QString dataType READ getDataType)
public:
    explicit functiontemplateDialog(QString dataType, QWidget* parent = nullptr);
    ~functiontemplateDialog() override;

    QString getDataType() const;
    // Loads the model's row into the boxes; without a row the boxes keep their state.
    void selectFunctionInfo();
    // Writes the boxes into the model's row; false when the update failed or found no row.
    bool saveFunctionInfo();

    void updateLanguage() override;

signals:
    void sigFlashData(QString type);
    void sigSave();
    void sigSaveFailed();

public slots:
    void btn_saveChecked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void initUI();
    void setStyle();
    void setCtrlRange();
    void connectSlots();

    Ui::functiontemplateDialog* ui;
    QString m_dataType;
    // Each box with the dataInfo column it shows and saves.
    QList<QPair<QCheckBox*, QString>> m_bindings;
    std::unique_ptr<CDataBase> m_pDB;
};
