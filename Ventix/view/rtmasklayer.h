#pragma once

#include <QStringList>
#include <QWidget>

class QDialog;

// A grey, semi-transparent layer laid over a window while a dialog has the user's attention.
// It follows the Show and Hide events of the dialogs whose object names it is given.
class RtMaskLayer : public QWidget
{
    Q_OBJECT

public:
    explicit RtMaskLayer(QWidget* parent = nullptr);
    ~RtMaskLayer() override;

    static RtMaskLayer* Instance();

    void SetMainWidget(QWidget* pWidget);
    void SetDialogNames(const QStringList& names);
    QStringList DialogName();
    void Show(QDialog* parent);
    void StackUnder(QObject* parent);

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_dialogNames;
    QWidget* m_mainWidget = nullptr;
    static RtMaskLayer* m_instance;
};
