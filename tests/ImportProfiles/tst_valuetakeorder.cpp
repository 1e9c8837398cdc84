// The order settings take their values in, found once per chemistry, is the
// one each profile's own struct gives, with the element key of each setting.

#include "Generator.h"
#include "StructSetting.h"
#include "StructSettings.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "ValueTakeOrder.h"
#include "XMLTagName.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using HParser::Generator;
using HParser::StructSetting;
using HParser::StructSettings;
using ImportProfiles::ValueTakeOrder;
using ImportProfiles::ValueTakeOrders;

// Qt Test calls sameAsEachStructsOwnOrder_data first, then runs sameAsEachStructsOwnOrder once per
// row it added, so the rows carry file paths rather than open files.
class tst_ValueTakeOrder : public QObject
{
    Q_OBJECT

private:
    // Has to outlive the data function: swapped.vq is written there but read later, when its row
    // runs. The directory is deleted with the test object.
    QTemporaryDir temp;

private slots:
    void initTestCase();
    void sameAsEachStructsOwnOrder_data();
    void sameAsEachStructsOwnOrder();
};

void tst_ValueTakeOrder::initTestCase()
{
    QVERIFY(temp.isValid());
}

void tst_ValueTakeOrder::sameAsEachStructsOwnOrder_data()
{
    QTest::addColumn<QString>("structureFile");
    QTest::addColumn<bool>("reordered");
    const QDir vq(TestSupport::sourceDataDir() + QStringLiteral("/vq"));
    // The files as they stand are expected to declare their settings in dependency order already,
    // hence false for each.
    for (const QString &name : vq.entryList({QStringLiteral("*.vq")}, QDir::Files))
        QTest::newRow(qPrintable(name)) << vq.filePath(name) << false;

    // Maximum Voltage declared before the Full Voltage its limit names.
    QFile masterFile(vq.filePath(QStringLiteral("master.vq")));
    QVERIFY(masterFile.open(QIODevice::ReadOnly));
    QByteArray master = masterFile.readAll();
    const QByteArray fullLine = master.mid(master.indexOf("    unsigned short full_V;"));
    // Keeps the line end, so the declaration moves as a whole line. Without a line end the result
    // is empty and the next check stops the function.
    const QByteArray full = fullLine.left(fullLine.indexOf('\n') + 1);
    QVERIFY(!full.isEmpty() && master.contains("    unsigned short max_V;"));
    // Removing comes before searching for max_V, because the removal can shift the offsets behind
    // it.
    master.remove(master.indexOf(full), full.size());
    const int maxAt = master.indexOf("    unsigned short max_V;");
    master.insert(master.indexOf('\n', maxAt) + 1, full);
    const QString swapped = temp.filePath(QStringLiteral("swapped.vq"));
    QVERIFY(TextFile::writeBytes(swapped, master));
    QTest::newRow("a limit naming a later setting") << swapped << true;
}

void tst_ValueTakeOrder::sameAsEachStructsOwnOrder()
{
    QFETCH(QString, structureFile);
    QFETCH(bool, reordered);
    Generator generator;
    QVERIFY(generator.loadVQFile(structureFile));
    // Shared by both copies and all chemistries of the file; created inside the loop, it would
    // have no earlier order to hand to the second copy.
    ValueTakeOrders orders;
    bool anyReordered = false;
    for (const StructSettings *chemistry : generator.getChemistrySettings()) {
        // Two profiles of the chemistry: the second takes the order found for the first.
        for (int copy = 0; copy < 2; ++copy) {
            std::unique_ptr<StructSettings> profile(generator.newStructSettings(chemistry->getDescriptiveName()));
            QVERIFY(profile);
            profile->initialize();
            const ValueTakeOrder &order = orders.orderFor(chemistry->getDescriptiveName(), profile.get());
            const QList<StructSetting *> expected = profile->getSettingsInDependencyOrder();
            const QList<StructSetting *> declared = profile->getSettingsList();
            QCOMPARE(order.size(), expected.size());
            for (int index = 0; index < order.size(); ++index) {
                // Both lists come from the same profile, so comparing pointers is enough. With A,
                // B declared and B needed first, position(0) is 1 and position(1) is 0.
                QCOMPARE(declared.at(order.position(index)), expected.at(index));
                QCOMPARE(order.key(index), ImportProfiles::toXMLTagName(expected.at(index)->exportName()));
            }
            anyReordered = anyReordered || expected != declared;
        }
    }
    // Keeps the swapped row from passing without a real reordering, and shows that the other files
    // need none.
    QCOMPARE(anyReordered, reordered);
}

QTEST_GUILESS_MAIN(tst_ValueTakeOrder)
#include "tst_valuetakeorder.moc"
