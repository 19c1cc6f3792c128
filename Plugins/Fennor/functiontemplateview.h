#pragma once

#include "childview.h"

#include <memory>

class IFunctionTemplate;
class functiontemplateDialog;
class listMember;
class myMessageDialog;
class myTreeWidget;

namespace Ui {
class functionTemplateview;
}

// The function-template page: the models on the left, the editor of the chosen model on the
// right. A save tells the real-time and measurement pages to rebuild their lists.
class functionTemplateview : public ChildView
{
    Q_OBJECT
public:
    explicit functionTemplateview(QWidget* parent = nullptr);
    ~functionTemplateview() override;

    void SetModule(IFunctionTemplate* module);
    // Shows the editor of the model named dataName (untranslated) and hides the others.
    void showWidget(const QString& dataName);

    void updateLanguage() override;

public slots:
    void slotTreeWidgetChoseMsg(QString title, QString msg);
    void slotFlashData(QString type);
    void slotSave();
    void slotSaveFailed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void initUI();
    void setStyle();
    void setCtrlRange();
    void connectSlots();
    void fillTree();
    void showNotice(int dialogStyle, const QString& text);

    Ui::functionTemplateview* ui;
    IFunctionTemplate* m_functionTemplate = nullptr;
    myTreeWidget* m_treeWidget = nullptr;
    std::unique_ptr<listMember> m_listMember;
    functiontemplateDialog* m_choiseDialog = nullptr;
    myMessageDialog* m_messageDialog = nullptr;
};
