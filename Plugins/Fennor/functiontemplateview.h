#pragma once

#include "childview.h"

class IFunctionTemplate;

// The function-template page. Its model list and function editor join with the database widgets.
class functionTemplateview : public ChildView
{
    Q_OBJECT
public:
    explicit functionTemplateview(QWidget* parent = nullptr);
    ~functionTemplateview() override;

    void SetModule(IFunctionTemplate* module);

    void updateLanguage() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    IFunctionTemplate* m_functionTemplate = nullptr;
};
