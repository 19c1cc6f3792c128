/*
 * Builds the function-template page: a tree lists the models of kModels under one translated
 * title, and one functiontemplateDialog per model sits in the same bottom grid cell, with only the
 * chosen one visible. A tree click maps the translated row text back to the untranslated model
 * name and shows that model's editor. The editors' signals come back here: a flash request becomes
 * one "FlashData" message per page in kListeners, sent through the module, and a save result shows
 * a notice. Until SetModule has been called, flash requests send nothing.
 */
#include "functiontemplateview.h"

#include "dialogstyles.h"
#include "functiontemplatedialog.h"
#include "ifunctiontemplate.h"
#include "listmember.h"
#include "mymessagedialog.h"
#include "mytreewidget.h"
#include "ui_functiontemplateview.h"

#include <QDebug>
#include <QEvent>

namespace {
// The models whose functions can be chosen; the untranslated name is the dataInfo key.
const char* const kModels[] = {
    QT_TRANSLATE_NOOP("functionTemplateview", "LX-48C"),
    QT_TRANSLATE_NOOP("functionTemplateview", "LX-803"),
};
// The pages that rebuild their lists from dataInfo after a save, in the order they are told.
const char* const kListeners[] = { "PluginRealTime", "PluginMeasuer" };
} // namespace

functionTemplateview::functionTemplateview(QWidget* parent)
    : ChildView(parent)
    , ui(new Ui::functionTemplateview)
{
    // setupUi must run first: initUI places the tree and the editors in widgets and layouts that
    // setupUi creates.
    ui->setupUi(this);
    m_messageDialog = new myMessageDialog(this);
    initUI();
    setStyle();
    setCtrlRange();
    connectSlots();
}

functionTemplateview::~functionTemplateview()
{
    delete ui;
    qDebug() << "~functionTemplateview";
}

void functionTemplateview::SetModule(IFunctionTemplate* module)
{
    m_functionTemplate = module;
}

void functionTemplateview::initUI()
{
    // The tree is fed from this list model, and fillTree refills it on every language change.
    m_listMember = std::make_unique<listMember>(QStringLiteral("measureView"));
    m_treeWidget = new myTreeWidget(ui->widget_Left);
    m_treeWidget->m_listType = myTreeWidget::FunctionTemplate;
    ui->left_Layout->addWidget(m_treeWidget, 0, 0);
    fillTree();

    // Every editor is added to cell (0,0) of one layout, so they lie on top of each other and
    // showWidget alone decides which one is seen. After the loop m_choiseDialog points at the last
    // editor made, until showWidget below resets it.
    for (const char* model : kModels) {
        m_choiseDialog = new functiontemplateDialog(QString::fromLatin1(model), ui->widget_Bottom);
        ui->layout_bottom->addWidget(m_choiseDialog, 0, 0);
        connect(m_choiseDialog, &functiontemplateDialog::sigFlashData, this, &functionTemplateview::slotFlashData);
        connect(m_choiseDialog, &functiontemplateDialog::sigSave, this, &functionTemplateview::slotSave);
        connect(m_choiseDialog, &functiontemplateDialog::sigSaveFailed, this, &functionTemplateview::slotSaveFailed);
    }
    // The first model's editor is the one shown at start; the others are hidden.
    showWidget(QString::fromLatin1(kModels[0]));
}

void functionTemplateview::fillTree()
{
    // The rows are built with tr() each time, so calling fillTree again after a language change
    // gives the names in the new language.
    const QString title = tr("功能模块");
    QStringList models;
    for (const char* model : kModels)
        models << tr(model);
    m_listMember->setTitleNameList({ title });
    m_listMember->setStringList(title, models);
    m_treeWidget->setInstrument(m_listMember.get());
}

void functionTemplateview::setStyle()
{
}

void functionTemplateview::setCtrlRange()
{
}

void functionTemplateview::connectSlots()
{
    connect(m_treeWidget, &myTreeWidget::sigTreeWidgetChoseMsg, this, &functionTemplateview::slotTreeWidgetChoseMsg);
}

void functionTemplateview::showWidget(const QString& dataName)
{
    // Only direct children of widget_Bottom are searched. When no editor matches, every editor is
    // hidden and m_choiseDialog keeps its previous value.
    const auto editors = ui->widget_Bottom->findChildren<functiontemplateDialog*>(QString(), Qt::FindDirectChildrenOnly);
    for (functiontemplateDialog* editor : editors) {
        if (editor->getDataType() == dataName) {
            editor->show();
            m_choiseDialog = editor;
        } else {
            editor->hide();
        }
    }
}

void functionTemplateview::slotTreeWidgetChoseMsg(QString title, QString msg)
{
    qDebug() << "点击的是：" << title << "项目下的" << msg;
    // Only rows under the page's single title count; value(0) gives an empty string when there is
    // no title, which then matches only an empty title.
    if (title != m_listMember->getTitleNameList().value(0))
        return;
    // The row shows the model's translation; the editor is known by the untranslated name.
    for (const char* model : kModels) {
        if (tr(model) == msg) {
            showWidget(QString::fromLatin1(model));
            return;
        }
    }
    // A text that matches no translation is passed on as it is, so it shows an editor only when it
    // already is an untranslated model name; otherwise every editor is hidden.
    showWidget(msg);
}

void functionTemplateview::slotFlashData(QString type)
{
    if (!m_functionTemplate)
        return;
    // One message per listener, in array order, each with the same type in msgContext.
    for (const char* listener : kListeners) {
        PluginMetaData md;
        md.src = m_functionTemplate->GetName();
        md.dst = QString::fromLatin1(listener);
        md.comment = QStringLiteral("FlashData");
        md.msgContext = type;
        m_functionTemplate->SendMsg(md);
    }
}

void functionTemplateview::showNotice(int dialogStyle, const QString& text)
{
    if (!m_messageDialog)
        return;
    m_messageDialog->setDialogStyle(dialogStyle, type_other, tr("操作提示"), text);
    m_messageDialog->Show();
}

void functionTemplateview::slotSave()
{
    showNotice(type_blueIconOneBtn, tr("保存成功。"));
}

void functionTemplateview::slotSaveFailed()
{
    showNotice(type_redIconOneBtn, tr("保存失败。"));
}

void functionTemplateview::updateLanguage()
{
    // The checked row is found by its position in the old-language rows, because the checked text
    // is still in the old language.
    ui->retranslateUi(this);
    // The checked model stays checked under the new title.
    const QMap<QString, QString> checked = m_treeWidget->m_checkedItemMap;
    const QStringList oldRows = m_listMember->getStringList(m_listMember->getTitleNameList().value(0));
    // Example: "LX-803" checked under the old title is row 1 of the old rows, and after fillTree
    // row 1 is checked again as tr(kModels[1]). A checked text not among the old rows gives -1 and
    // nothing is checked again.
    const int checkedRow = checked.isEmpty() ? -1 : oldRows.indexOf(checked.first());
    fillTree();
    if (checkedRow >= 0) {
        // Cleared first so that the old-language entry does not stay in the map next to the new
        // one.
        m_treeWidget->m_checkedItemMap.clear();
        m_treeWidget->setItemChecked(m_listMember->getTitleNameList().value(0), tr(kModels[checkedRow]));
    }
}

void functionTemplateview::changeEvent(QEvent* event)
{
    // A language change is handled here and not passed on; every other event goes to
    // QWidget::changeEvent.
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    else
        QWidget::changeEvent(event);
}
