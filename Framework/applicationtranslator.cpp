#include "applicationtranslator.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>

namespace {
std::unique_ptr<QTranslator>& installedTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
} // namespace

QString ApplicationTranslator::filePath(bool english)
{
    return QCoreApplication::applicationDirPath()
        + (english ? QStringLiteral("/language/en.qm") : QStringLiteral("/language/cn.qm"));
}

bool ApplicationTranslator::install(const QString& qmFile)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(qmFile))
        return false;
    remove();
    QCoreApplication::installTranslator(translator.get());
    installedTranslator() = std::move(translator);
    return true;
}

void ApplicationTranslator::remove()
{
    if (installedTranslator()) {
        QCoreApplication::removeTranslator(installedTranslator().get());
        installedTranslator().reset();
    }
}
