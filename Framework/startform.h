#pragma once

#include "baseview.h"

namespace Ui {
class StartForm;
}

// The splash form made during start-up. It is created but never shown.
class StartForm : public BaseView
{
    Q_OBJECT
public:
    explicit StartForm(QWidget* parent = nullptr);
    ~StartForm() override;

    void updateLanguage() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui::StartForm* ui;
};
