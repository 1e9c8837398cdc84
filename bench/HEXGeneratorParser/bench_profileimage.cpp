/*
 * Measures three steps of a HEX image's life: packing structures into a memory buffer, writing
 * them to a file and parsing that file back. The set-up builds as many profiles as the generator
 * allows, gathers their structures into one list and writes a first file, so the read does not
 * depend on the write benchmark having run. Each benchmark wraps its step in a lambda, repeats it
 * under QBENCHMARK, runs it once more through measureCost, and checks the last run's result
 * outside the measured code.
 */
#include "ActionCost.h"
#include "ChemistryRef.h"
#include "Generator.h"
#include "HEXBuffer.h"
#include "HexUtility.h"
#include "ImportCode.h"
#include "ParsedFSElement.h"
#include "ProfileSettings.h"
#include "ReadFromHEX.h"
#include "WriteToHEX.h"

#include <QtTest>

#include <memory>
#include <vector>

using HEXGeneratorParser::HEXBuffer;
using HEXGeneratorParser::WriteToHEX;

// Packs the fullest image the sample structure allows, writes it as a HEX
// file and reads it back.
class BenchProfileImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void packFullImage();
    void writeHexFile();
    void readHexFileBack();

private:
    HParser::Generator m_generator;
    // Keeps the profiles alive for the whole run, since the set-up takes the raw structure
    // pointers for the image from them.
    std::vector<std::unique_ptr<ProfileSettings>> m_profiles;
    QList<HParser::StructSettings *> m_structs;
    QTemporaryDir m_directory;
    QString m_path;
};

void BenchProfileImage::initTestCase()
{
    m_generator.setFileName(QStringLiteral(BRENMORA_MASTER_VQ));
    QVERIFY(m_generator.parseVQFile());
    m_generator.setGlobalStatsLoaded(true);
    const QStringList chemistries = {QStringLiteral("Lithium"), QStringLiteral("Nickel"), QStringLiteral("Lead")};
    const int allowed = HEXGeneratorParser::HexUtility::getNumProfilesAllowed(&m_generator);
    QList<ProfileSettings *> profiles;
    for (int index = 0; index < allowed; ++index) {
        auto profile = std::make_unique<ProfileSettings>();
        // The chemistries take turns by remainder: indexes 0, 1 and 2 give Lithium, Nickel and
        // Lead, and 3 gives Lithium again. A failure ends the set-up, and Qt Test then skips the
        // benchmarks.
        QVERIFY(profile->createFromChemistry(chemistries.at(index % chemistries.size()), &m_generator));
        auto *stats = new ChemistryRef;
        QVERIFY(stats->init(QStringLiteral("Profile Stats"), &m_generator));
        profile->setProfileStats(stats);
        profile->setProfileId(index);
        profiles.append(profile.get());
        m_profiles.push_back(std::move(profile));
    }
    QList<HParser::StructSettings *> chemistryStructs;
    QList<HParser::StructSettings *> statsStructs;
    for (ProfileSettings *profile : profiles) {
        chemistryStructs.append(profile->structSettings);
        statsStructs.append(profile->getProfileStats()->structSettings);
    }
    m_structs = WriteToHEX::imageStructs(&m_generator, chemistryStructs, statsStructs);
    m_path = m_directory.filePath(QStringLiteral("fs_to_write.hex"));
    QVERIFY(WriteToHEX::writeImage(m_path, m_structs, m_generator.getProfileStartAddress()));
}

void BenchProfileImage::packFullImage()
{
    int size = 0;
    const auto pack = [&] {
        // A new buffer for each pass, so size reflects one packing and the buffer's construction
        // counts towards the cost.
        HEXBuffer buffer(HEXGeneratorParser::HexUtility::imageCapacity);
        for (const HParser::StructSettings *structSettings : qAsConst(m_structs))
            WriteToHEX::writeStruct(&buffer, structSettings);
        size = buffer.size();
    };
    QBENCHMARK {
        pack();
    }
    measureCost(pack);
    QVERIFY(size > 0 && size <= HEXGeneratorParser::HexUtility::imageCapacity);
}

void BenchProfileImage::writeHexFile()
{
    bool written = false;
    const auto write = [&] { written = WriteToHEX::writeImage(m_path, m_structs, m_generator.getProfileStartAddress()); };
    QBENCHMARK {
        write();
    }
    measureCost(write);
    QVERIFY(written);
}

void BenchProfileImage::readHexFileBack()
{
    // Starts as a failure, so a file that never reads cannot pass the check below.
    ImportProfiles::ImportCode code = ImportProfiles::ImportCode::unreadableFile;
    int count = 0;
    const auto read = [&] {
        HEXGeneratorParser::ReadFromHEX reader;
        QList<ImportProfiles::ParsedFSElement *> elements;
        if (reader.readHEXFile(m_path, m_generator.getProfileStartAddress()))
            code = reader.parseFlashStack(&m_generator, &elements);
        count = elements.size();
        // The list holds raw pointers, so each pass frees its own elements; otherwise memory would
        // grow with every repetition. This freeing is part of the measured cost.
        qDeleteAll(elements);
    };
    QBENCHMARK {
        read();
    }
    measureCost(read);
    QCOMPARE(code, ImportProfiles::ImportCode::success);
    QCOMPARE(count, m_structs.size());
}

QTEST_GUILESS_MAIN(BenchProfileImage)
#include "bench_profileimage.moc"
