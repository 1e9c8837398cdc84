/*
 * Qt Test cases that check how ProfileSettings and ChemistryRef take settings structs from a
 * Generator and change them. The generator is loaded once, before the first case, and then shared,
 * so a case may write only to the copy its own profile holds; a write to a template would leak
 * into later cases. A typical case creates a profile from a chemistry name, calls one setter and
 * reads the result back by setting name. Signal spies are attached after creation, so that they
 * count just the setter's own changes.
 */
#include "ChemistryRef.h"
#include "ProfileSettings.h"
#include "StdoutCapture.h"

#include "Generator.h"
#include "StructSetting.h"
#include "StructSettings.h"

#include <QSignalSpy>
#include <QTest>

using HParser::Generator;
using HParser::StructSetting;

class TestProfileSettings : public QObject
{
    Q_OBJECT

private:
    // Lithium and Nickel declare modifiable false by default, Nickel is scheduled for deletion
    // by default, and Lead's profile_id is not basic.
    Generator m_generator;

    // Needs a profile whose creation succeeded, since structSettings is dereferenced unchecked.
    // The callers also use the result directly, so the name has to exist in the fixture.
    StructSetting *settingOf(const ProfileSettings &profile, const char *name)
    {
        return profile.structSettings->getSetting(QString::fromLatin1(name));
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs initTestCase before all other cases and skips them when it fails, so no
        // case has to check the generator again. QFINDTESTDATA looks the fixture up relative to
        // this source, which keeps the test independent of the working directory.
        QVERIFY(m_generator.loadVQFile(QFINDTESTDATA("../VQGenerator/fixtures/small_master.vq")));
    }

    void constructedEmpty()
    {
        ProfileSettings profile;
        QVERIFY(profile.chemistryName.isEmpty());
        QVERIFY(!profile.structSettings);
        QVERIFY(!profile.getProfileStats());
    }

    // A failed creation still records the requested name, but leaves both pointers null.
    // isModifiable has to cope with the null setting and answer false.
    void unknownChemistry()
    {
        ProfileSettings profile;
        QVERIFY(!profile.createFromChemistry("Lithium Ion", &m_generator));
        QCOMPARE(profile.chemistryName, QStringLiteral("Lithium Ion"));
        QVERIFY(!profile.structSettings);
        QVERIFY(!profile.modifiableSetting);
        QVERIFY(!profile.isModifiable());
    }

    void createdFromTheTemplate()
    {
        ProfileSettings profile;
        QVERIFY(profile.createFromChemistry("Lithium", &m_generator));
        QCOMPARE(profile.chemistryName, QStringLiteral("Lithium"));
        // Compares pointers, not contents: the profile must hold a struct of its own.
        QVERIFY(profile.structSettings != m_generator.findChemistry("Lithium"));
        // Prepared: at the template's defaults.
        QCOMPARE(settingOf(profile, "title")->stringValue(), QStringLiteral("Li"));
        QCOMPARE(settingOf(profile, "bulk_I")->value(), 5.0);
        // modifiableSetting is a shortcut into the current struct, not a separate setting, so it
        // has to be renewed whenever the struct is replaced.
        QCOMPARE(profile.modifiableSetting, settingOf(profile, "modifiable"));
        // A fresh profile is modifiable whatever the structure file says.
        QVERIFY(profile.isModifiable());
        // The template still says false while the profile says true, so creation must override the
        // flag in the copy alone.
        QVERIFY(!m_generator.findChemistry("Lithium")->getSetting("modifiable")->boolValue());
        // Its own copy: the template does not follow it.
        settingOf(profile, "bulk_I")->setValue(7);
        QCOMPARE(m_generator.findChemistry("Lithium")->getSetting("bulk_I")->value(), 5.0);
    }

    void createAgainKeepsTheEarlierStructAlive()
    {
        ProfileSettings profile;
        QVERIFY(profile.createFromChemistry("Lithium", &m_generator));
        // This raw pointer is read again after a second, successful creation and after a third,
        // failing one. Freeing the old struct inside createFromChemistry would leave it dangling.
        StructSetting *earlierTitle = settingOf(profile, "title");
        QVERIFY(profile.createFromChemistry("Lead", &m_generator));
        QCOMPARE(settingOf(profile, "title")->stringValue(), QStringLiteral("Pb"));
        // An editor bound to the earlier struct still has a valid setting.
        QCOMPARE(earlierTitle->stringValue(), QStringLiteral("Li"));
        // A failing creation drops the Lead struct instead of keeping it, so callers have to check
        // the result before they use structSettings.
        QVERIFY(!profile.createFromChemistry("Nobody", &m_generator));
        QVERIFY(!profile.structSettings);
        QCOMPARE(earlierTitle->stringValue(), QStringLiteral("Li"));
    }

    void modifiableIsStoredWithoutSignal()
    {
        ProfileSettings profile;
        QVERIFY(profile.createFromChemistry("Nickel", &m_generator));
        // The profile starts out modifiable, so both calls below are real changes, true to false
        // and back. The count of 0 therefore shows that the signal is held back, not that nothing
        // changed.
        QSignalSpy changed(profile.modifiableSetting, &StructSetting::valueChanged);
        profile.setModifiable(false);
        QVERIFY(!profile.isModifiable());
        profile.setModifiable(true);
        QVERIFY(profile.isModifiable());
        QCOMPARE(changed.count(), 0);
    }

    void profileIdWithoutStatistics()
    {
        ProfileSettings profile;
        QVERIFY(profile.createFromChemistry("Lithium", &m_generator));
        profile.setProfileId(7);
        QCOMPARE(settingOf(profile, "profile_id")->value(), 7.0);
        // Through the setting's limits.
        profile.setProfileId(300);
        // 300 is cut to the upper limit 255; it is neither refused nor wrapped round to 44, as
        // plain byte arithmetic would do.
        QCOMPARE(settingOf(profile, "profile_id")->value(), 255.0);
    }

    void profileIdWithStatistics()
    {
        ProfileSettings profile;
        QVERIFY(profile.createFromChemistry("Lithium", &m_generator));
        auto *stats = new ChemistryRef;
        QVERIFY(stats->init("Stats", &m_generator));
        profile.setProfileStats(stats);
        QCOMPARE(profile.getProfileStats(), stats);
        // One call has to number both structs, so that the profile and its statistics keep the
        // same id.
        profile.setProfileId(3);
        QCOMPARE(settingOf(profile, "profile_id")->value(), 3.0);
        QCOMPARE(stats->structSettings->getSetting("profile_id")->value(), 3.0);
    }

    // An id is the profile's place: a non-basic id takes it outside advanced view too,
    // and stays outside advanced view.
    void profileIdOfANonBasicSetting()
    {
        ProfileSettings profile;
        QVERIFY(profile.createFromChemistry("Lead", &m_generator));
        profile.setProfileId(4);
        QCOMPARE(settingOf(profile, "profile_id")->value(), 4.0);
        QVERIFY(!settingOf(profile, "profile_id")->advancedView());
    }

    void markAsNew()
    {
        ProfileSettings scheduled;
        QVERIFY(scheduled.createFromChemistry("Nickel", &m_generator));
        // Moves the id to 9 first, so that the 255 below can only come from markAsNew.
        scheduled.setProfileId(9);
        QSignalSpy deletionChanged(settingOf(scheduled, "scheduled_for_deletion"), &StructSetting::valueChanged);
        scheduled.markAsNew();
        QCOMPARE(settingOf(scheduled, "profile_id")->value(), 255.0);
        QVERIFY(!settingOf(scheduled, "scheduled_for_deletion")->boolValue());
        QCOMPARE(deletionChanged.count(), 1);

        // Lithium is not scheduled for deletion, so clearing the flag changes nothing and must not
        // signal. Nickel above starts scheduled and signals once.
        ProfileSettings notScheduled;
        QVERIFY(notScheduled.createFromChemistry("Lithium", &m_generator));
        QSignalSpy unchanged(settingOf(notScheduled, "scheduled_for_deletion"), &StructSetting::valueChanged);
        notScheduled.markAsNew();
        QCOMPARE(unchanged.count(), 0);
    }

    void scheduledForDeletion()
    {
        ProfileSettings profile;
        QVERIFY(profile.createFromChemistry("Lithium", &m_generator));
        QSignalSpy changed(settingOf(profile, "scheduled_for_deletion"), &StructSetting::valueChanged);
        profile.setScheduledForDeletion(true);
        // The repeated call stores the value already held, so the count stays at 1.
        profile.setScheduledForDeletion(true);
        QVERIFY(settingOf(profile, "scheduled_for_deletion")->boolValue());
        QCOMPARE(changed.count(), 1);
    }

    void statisticsHolder()
    {
        ChemistryRef unknown;
        QVERIFY(!unknown.init("Nobody", &m_generator));
        QVERIFY(!unknown.structSettings);
        ChemistryRef stats;
        QVERIFY(stats.init("Stats", &m_generator));
        QVERIFY(stats.structSettings != m_generator.getProfileStats());
        QCOMPARE(stats.structSettings->getSetting("type")->value(), 6.0);
    }

    void printShowsTheFirstTwoShownSettings()
    {
        ProfileSettings profile;
        QVERIFY(profile.createFromChemistry("Lead", &m_generator));
        // The capture starts after the profile was created and compares the whole text, so one
        // extra line printed by print would fail the case.
        StdoutCapture capture;
        profile.print();
        QCOMPARE(capture.text(), QByteArray("Title : Pb\nSubtitle : battery\n"));
    }
};

QTEST_GUILESS_MAIN(TestProfileSettings)
#include "tst_profilesettings.moc"
