/*
 * Device-model chooser page: a frameless, translucent window with a shadowed inner panel. Its
 * Confirm button announces whichever of the two model buttons is checked. The choice goes out as
 * the sigChoseType signal and, once a module is set, also as a ChoseData message to the host and
 * once more to each id in m_pluginLise.
 */
#include "ichoseview.h"

#include "ichose.h"
#include "ui_ichoseview.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>

iChoseView::iChoseView(QWidget* parent)
    : ChildView(parent)
    , ui(new Ui::iChoseView)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);

    // The effect is parented to the inner widget, so the two are deleted together. The translucent
    // window lets the shadow show around the panel.
    auto* shadow = new QGraphicsDropShadowEffect(ui->widget);
    shadow->setOffset(2, 2);
    shadow->setColor(QColor(157, 157, 157, 50));
    shadow->setBlurRadius(20);
    ui->widget->setGraphicsEffect(shadow);
}

iChoseView::~iChoseView()
{
    delete ui;
}

void iChoseView::SetModule(IChose* module)
{
    m_IChose = module;
}

void iChoseView::InitUI()
{
}

void iChoseView::InitSignal()
{
    // Unique: a second InitSignal must not make one Confirm announce the model twice.
    connect(ui->btn_confirm_device, &QPushButton::clicked, this, &iChoseView::slotChoise, Qt::UniqueConnection);
}

void iChoseView::updateLanguage()
{
    ui->retranslateUi(this);
}

void iChoseView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    else
        ChildView::changeEvent(event);
}

void iChoseView::slotChoise()
{
    // When neither button is checked, nothing is announced.
    if (ui->btn_LX_48C->isChecked())
        chooseLX48C();
    else if (ui->btn_LX_803->isChecked())
        chooseLX803();
}

void iChoseView::chooseLX48C()
{
    announceModel(QStringLiteral("LX-48C"));
}

void iChoseView::chooseLX803()
{
    announceModel(QStringLiteral("LX-803"));
}

void iChoseView::announceModel(const QString& model)
{
    emit sigChoseType(model);
    // Without a module, only the signal is emitted.
    if (!m_IChose)
        return;

    PluginMetaData md;
    md.src = m_IChose->GetName();
    md.comment = QStringLiteral("ChoseData");
    md.msgContext = model;
    // Sent first with dst unset, then once for each listed plug-in id with dst set to that id.
    m_IChose->SendMsg(md);

    for (const QString& id : m_pluginLise) {
        md.dst = id;
        m_IChose->SendMsg(md);
    }
}
