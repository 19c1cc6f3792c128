#pragma once

#include "childview.h"
#include "instrumentdata.h"

class QLineEdit;

namespace Ui {
class baseInfoDialog;
}

// The information panel: six read-only description fields and ten authorisation fields.
class baseInfoDialog : public ChildView
{
    Q_OBJECT
public:
    explicit baseInfoDialog(QWidget* parent = nullptr);
    ~baseInfoDialog() override;

    void setIndtrumentData(instrumentData data);
    void setFunctionAuth(QLineEdit* editLine, bool isAuth);
    void writeBaseInfo(instrumentData data);
    void clearData();

    void updateLanguage() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void alignValueColumn();

    // The captions' width in the form; longer (English) captions widen every one alike.
    static constexpr int kMinimumCaptionWidth = 130;

    Ui::baseInfoDialog* ui;
    instrumentData m_insData;
};
