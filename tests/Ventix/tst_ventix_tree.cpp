// Category tree: model, rows and counts, clicks and the remembered checked row.
#include "datawidget.h"
#include "listmember.h"
#include "mytreewidget.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

// Title texts used both to build the model and to address rows through setDateNum and
// setItemChecked, so they must match the model's titles exactly.
const QString kIntegral = QStringLiteral("积分数据");
const QString kInstant = QStringLiteral("瞬时数据");

// Two titles where only the first has children: three rows under kIntegral and none under
// kInstant. The empty second title lets the tests check childless titles and clicks on a title
// row.
listMember measureModel()
{
    listMember model("measureView");
    model.setTitleNameList({kIntegral, kInstant});
    model.setStringList(kIntegral, {"总值数据", "统计数据", "1/1OCT"});
    return model;
}

// Same shape as measureModel with English texts, so every row sits at the same place. The tests
// use it to show which lookups go by text and which by place.
listMember englishModel()
{
    listMember model("measureView");
    model.setTitleNameList({"Integral data", "Instant data"});
    model.setStringList("Integral data", {"Total", "Statistics", "1/1OCT"});
    return model;
}

// Reads the count label of the dataWidget set as column 0 item widget. The row's own text stays
// empty, so this label is the only place a count shows.
QString countOf(myTreeWidget& tree, int title, int row)
{
    auto* widget = qobject_cast<dataWidget*>(tree.itemWidget(tree.topLevelItem(title)->child(row), 0));
    return widget->findChild<QLabel*>("labDateCount")->text();
}

// Gives "title/row" for the current item, or an empty string when nothing is current or the
// current item has no dataWidget, as with a title row.
QString checkedName(myTreeWidget& tree)
{
    QTreeWidgetItem* current = tree.currentItem();
    auto* widget = current ? qobject_cast<dataWidget*>(tree.itemWidget(current, 0)) : nullptr;
    return widget ? current->parent()->text(0) + "/" + widget->getDataName() : QString();
}

// Clicks the centre of the item's visual rect on the viewport, so the item must be laid out and on
// screen; clicks() shows the tree and waits for exposure first.
void click(myTreeWidget& tree, QTreeWidgetItem* item)
{
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
}

} // namespace

class TestTree : public QObject
{
    Q_OBJECT

private slots:
    void model();
    void buildsFromModel();
    void counts();
    void clicks();
    void checkedRowSurvivesRebuild();
    void checkedRowFollowsPlaceAcrossLanguages();
};

void TestTree::model()
{
    listMember model("measureView");
    QCOMPARE(model.getName(), QStringLiteral("measureView"));
    model.setTitleNameList({"a", "b"});
    // Adding "a" a second time and deleting it once leaves only "b": either a duplicate add is
    // ignored or one delete removes every copy. The same holds for child names below, and deleting
    // under a missing title does nothing.
    model.addTitleName("a");
    model.delTitleName("a");
    QCOMPARE(model.getTitleNameList(), QStringList{"b"});
    QCOMPARE(model.getListCount(), 1);
    QCOMPARE(model.getStringList("none"), QStringList());

    model.addChildName("b", "x");
    model.addChildName("b", "y");
    model.addChildName("b", "x");
    model.delChildName("b", "x");
    model.delChildName("missing", "x");
    QCOMPARE(model.getStringList("b"), QStringList{"y"});
    model.setStringList("b", {"z"});
    QCOMPARE(model.getStringList("b"), QStringList{"z"});

    // clearMember resets the model's name as well as its titles and rows.
    model.clearMember();
    QCOMPARE(model.getName(), QString());
    QCOMPARE(model.getListCount(), 0);
    QCOMPARE(model.getStringList("b"), QStringList());
}

void TestTree::buildsFromModel()
{
    myTreeWidget tree;
    tree.m_listType = myTreeWidget::Measure;
    tree.initItemList();
    listMember model = measureModel();
    tree.setInstrument(&model);
    tree.setInstrument(&model); // a rebuild replaces, never adds

    // Two rebuilds from the same model still give 2 titles with 3 and 0 rows. Appending would have
    // given 4 titles.
    QCOMPARE(tree.topLevelItemCount(), 2);
    QCOMPARE(tree.topLevelItem(0)->childCount(), 3);
    QCOMPARE(tree.topLevelItem(1)->childCount(), 0);
    QVERIFY(tree.topLevelItem(0)->isExpanded());
    QVERIFY(tree.isHeaderHidden());
    QCOMPARE(tree.indentation(), 0);
    QVERIFY(!tree.topLevelItem(0)->icon(0).isNull());
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(tree.topLevelItem(0)->child(row)->text(0), QString());
        QCOMPARE(countOf(tree, 0, row), QString());
    }

    // Titles outside the icon table, in another language for instance, have no icon.
    listMember english = englishModel();
    tree.setInstrument(&english);
    QVERIFY(tree.topLevelItem(0)->icon(0).isNull());
    // A null model empties the tree instead of being refused.
    tree.setInstrument(nullptr);
    QCOMPARE(tree.topLevelItemCount(), 0);
}

void TestTree::counts()
{
    myTreeWidget tree;
    listMember model = measureModel();
    tree.setInstrument(&model);

    // A count of 0 still shows "(0)", which differs from a row never given a count; that row keeps
    // an empty label.
    tree.setDateNum(kIntegral, "总值数据", 0);
    QCOMPARE(countOf(tree, 0, 0), QStringLiteral("(0)"));
    tree.setDateNum(kIntegral, "总值数据", 7);
    QCOMPARE(countOf(tree, 0, 0), QStringLiteral("(7)"));
    tree.setDateNum(kIntegral, "1/1OCT", 125);
    QCOMPARE(countOf(tree, 0, 2), QStringLiteral("(125)"));

    tree.setDateNum(kInstant, "总值数据", 3); // name under another title
    tree.setDateNum("no title", "统计数据", 3);
    tree.setDateNum(kIntegral, "no row", 3);
    // Each of the three calls above misses, either on the title or on a row under it, so row 1
    // keeps an empty label.
    QCOMPARE(countOf(tree, 0, 1), QString());

    // A rebuild discards the counts.
    tree.setInstrument(&model);
    QCOMPARE(countOf(tree, 0, 0), QString());
}

void TestTree::clicks()
{
    myTreeWidget tree;
    tree.resize(260, 400);
    listMember model = measureModel();
    tree.setInstrument(&model);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    // The spy connects through the string signature; its two arguments are the title name and the
    // row name.
    QSignalSpy chosen(&tree, SIGNAL(sigTreeWidgetChoseMsg(QString, QString)));

    click(tree, tree.topLevelItem(0)->child(1));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), kIntegral);
    QCOMPARE(chosen.at(0).at(1).toString(), QStringLiteral("统计数据"));
    QCOMPARE(tree.m_checkedItemMap, (QMap<QString, QString>{{kIntegral, "统计数据"}}));

    // Clicks on title rows emit nothing, and the click on the expanded first title leaves it
    // expanded, so the count stays at 1.
    click(tree, tree.topLevelItem(1));
    click(tree, tree.topLevelItem(0));
    QCOMPARE(chosen.count(), 1);
    QVERIFY(tree.topLevelItem(0)->isExpanded());
}

void TestTree::checkedRowSurvivesRebuild()
{
    myTreeWidget tree;
    tree.initItemList();
    listMember model = measureModel();
    tree.setInstrument(&model);
    // Before any choice the map names an existing row: the first one.
    QCOMPARE(tree.m_checkedItemMap, (QMap<QString, QString>{{kIntegral, "总值数据"}}));

    // The two-name form makes that row the current item and records it in m_checkedItemMap.
    tree.setItemChecked(kIntegral, "1/1OCT");
    QCOMPARE(checkedName(tree), kIntegral + "/1/1OCT");
    tree.setInstrument(&model);
    QCOMPARE(checkedName(tree), kIntegral + "/1/1OCT");
    // recoverTreeListState hands back the remembered title-to-row map.
    QCOMPARE(tree.recoverTreeListState(), (QMap<QString, QString>{{kIntegral, "1/1OCT"}}));

    // A rebuild that lacks the chosen row (a shorter function list) leaves the map alone, so a
    // later rebuild with the row shows it again.
    listMember shorter = measureModel();
    shorter.setStringList(kIntegral, {"总值数据", "统计数据"});
    tree.setInstrument(&shorter);
    QCOMPARE(tree.m_checkedItemMap, (QMap<QString, QString>{{kIntegral, "1/1OCT"}}));
    QCOMPARE(tree.recoverTreeListState(), (QMap<QString, QString>{{kIntegral, "1/1OCT"}}));
    tree.setInstrument(&model);
    QCOMPARE(checkedName(tree), kIntegral + "/1/1OCT");

    // The one-title form finds the row under whichever title holds it.
    tree.setItemChecked("统计数据");
    QCOMPARE(tree.m_checkedItemMap, (QMap<QString, QString>{{kIntegral, "统计数据"}}));
    // An unknown row name changes neither the map nor the current item.
    tree.setItemChecked("no such row");
    QCOMPARE(checkedName(tree), kIntegral + "/统计数据");
}

void TestTree::checkedRowFollowsPlaceAcrossLanguages()
{
    myTreeWidget tree;
    listMember chinese = measureModel();
    listMember english = englishModel();
    tree.setInstrument(&chinese);
    tree.setItemChecked(kIntegral, "统计数据");

    // The measurement page refills the map in the new language before it rebuilds.
    tree.m_checkedItemMap.clear();
    // The map is filled with the English title and row before the English rebuild, so the row is
    // found by its text.
    tree.m_checkedItemMap.insert("Integral data", "Statistics");
    tree.setInstrument(&english);
    QCOMPARE(tree.recoverTreeListState(), (QMap<QString, QString>{{"Integral data", "Statistics"}}));
    QCOMPARE(checkedName(tree), QStringLiteral("Integral data/Statistics"));

    // A page that translates only the title sees the row at the same place, and the map keeps
    // what the page put there.
    tree.m_checkedItemMap.clear();
    tree.m_checkedItemMap.insert(kIntegral, "Statistics");
    // "Statistics" is not among the Chinese rows, yet the second row becomes current, and the map
    // is not rewritten to the Chinese name.
    tree.setInstrument(&chinese);
    QCOMPARE(checkedName(tree), kIntegral + "/统计数据");
    QCOMPARE(tree.m_checkedItemMap, (QMap<QString, QString>{{kIntegral, "Statistics"}}));
}

QTEST_MAIN(TestTree)
#include "tst_ventix_tree.moc"
