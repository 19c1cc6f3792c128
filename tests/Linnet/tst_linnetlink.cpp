#include <QTest>
class TestLinnetLink : public QObject { Q_OBJECT };
QTEST_MAIN(TestLinnetLink)
#include "tst_linnetlink.moc"
