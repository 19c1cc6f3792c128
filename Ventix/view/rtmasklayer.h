#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QDialog;
class QGraphicsEffect;

// A grey, semi-transparent layer laid over a window while a dialog has the user's attention.
// It follows the Show and Hide events of the dialogs whose object names it is given.
// While it is up, the graphics effects (drop shadows) of the widgets it covers are switched off: a
// widget drawn through an effect repaints the bounding rectangle of what changed in it, the layer
// only what changed, so the rest of that rectangle would show through undimmed.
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

    // The widget stays uncovered (undimmed and usable) whenever a layer lies over its window: the
    // main window's close button, so that closing asks even while a progress box is up.
    static void KeepUncovered(QWidget* widget);
    static bool IsUncovered(const QWidget* widget);

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Cuts the uncovered widgets of the covered window out of the layer.
    void updateUncoveredArea();
    static QList<QPointer<QWidget>>& uncoveredWidgets();
    void suspendEffectsBelow();
    void suspendEffectOf(QWidget* widget);
    void restoreEffects();

    QStringList m_dialogNames;
    QList<QPointer<QGraphicsEffect>> m_suspendedEffects;
    QWidget* m_mainWidget = nullptr;
    static RtMaskLayer* m_instance;
};
