#include "applicationtranslator.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {
using TranslatorSlot = std::unique_ptr<QTranslator>;

TranslatorSlot& programTranslator()
{
    static TranslatorSlot translator;
    return translator;
}

// Qt's own texts; Qt's source texts are English, so only Chinese needs a catalogue.
TranslatorSlot& qtTranslator()
{
    static TranslatorSlot translator;
    return translator;
}

// Takes the slot's translator out of the application and installs next (may be null) in its place.
void replace(TranslatorSlot& slot, TranslatorSlot next)
{
    if (slot)
        QCoreApplication::removeTranslator(slot.get());
    slot = std::move(next);
    if (slot)
        QCoreApplication::installTranslator(slot.get());
}

QLocale chineseLocale() { return QLocale(QLocale::Chinese, QLocale::China); }

TranslatorSlot loadQtTranslation(bool english)
{
    if (english)
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    // The "qt" catalogue brings qtbase's and the other modules' catalogues with it.
    if (!translator->load(chineseLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        qDebug() << "load Qt chinese translation failed:" << ApplicationTranslator::qtCataloguePath();
        return nullptr;
    }
    return translator;
}

void applyLocale(bool english)
{
    QLocale::setDefault(english ? QLocale(QLocale::English, QLocale::UnitedStates) : chineseLocale());
    // Widgets without a locale of their own take the new default.
    if (QCoreApplication::instance()) {
        QEvent localeChange(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &localeChange);
    }
}
} // namespace

QString ApplicationTranslator::filePath(bool english)
{
    return QCoreApplication::applicationDirPath()
        + (english ? QStringLiteral("/language/en.qm") : QStringLiteral("/language/cn.qm"));
}

QString ApplicationTranslator::qtCataloguePath()
{
    return QDir(QLibraryInfo::location(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qt_zh_CN.qm"));
}

bool ApplicationTranslator::install(const QString& qmFile)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(qmFile))
        return false;
    replace(programTranslator(), std::move(translator));
    return true;
}

bool ApplicationTranslator::switchTo(bool english)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(filePath(english)))
        return false;
    // The locale first: views that redraw on the language change read it.
    applyLocale(english);
    replace(qtTranslator(), loadQtTranslation(english));
    replace(programTranslator(), std::move(translator));
    return true;
}

void ApplicationTranslator::remove()
{
    replace(qtTranslator(), nullptr);
    replace(programTranslator(), nullptr);
}
