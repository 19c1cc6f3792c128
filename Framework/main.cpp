#include <QApplication>
#include <QLabel>

// Placeholder until the main window lands.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Velmora"));
    label.resize(640, 400);
    label.show();
    return app.exec();
}
