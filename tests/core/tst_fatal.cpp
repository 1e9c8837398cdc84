/*
 * Checks what happens when a fatal check fails: the error a throwing handler raises, the return to
 * the earlier handler at the end of a scope, and the end of the process if no handler is set. The
 * last case needs a process of its own, so the test program starts itself again.
 */
#include "Fatal.h"
#include "TestSupport.h"

#include <QProcess>
#include <QtTest>

class FatalTest : public QObject
{
    Q_OBJECT

private slots:
    void throwingHandlerCarriesConditionAndSource()
    {
        Fatal::ScopedThrowingHandler throwing;
        try {
            FATAL_CHECK(1 + 1 == 3, "UnitTests\\Arithmetic");
            QFAIL("a failed check must not return");
        } catch (const Fatal::Error &error) {
            QCOMPARE(error.condition(), QStringLiteral("1 + 1 == 3"));
            QCOMPARE(error.source(), QStringLiteral("UnitTests\\Arithmetic"));
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("ASSERT: \"1 + 1 == 3\" in file UnitTests\\Arithmetic"));
        }
    }

    void passingCheckDoesNothing()
    {
        // A null condition means that no failure was raised.
        QVERIFY(TestSupport::fatalConditionOf([] { FATAL_CHECK(2 > 1, "here"); }).isNull());
    }

    void handlerIsRestoredAfterScope()
    {
        int calls = 0;
        // Throws an int, so the exception's type tells this handler from the scoped one, which
        // throws Fatal::Error.
        Fatal::setHandler([&](const QString &, const QString &) { ++calls; throw 1; });
        {
            Fatal::ScopedThrowingHandler throwing;
            QVERIFY_EXCEPTION_THROWN(Fatal::fail(QStringLiteral("x")), Fatal::Error);
        }
        QVERIFY_EXCEPTION_THROWN(Fatal::fail(QStringLiteral("y")), int);
        // Only "y" may have reached this handler. "x" was raised while the scoped handler was in
        // force.
        QCOMPARE(calls, 1);
        // The handler refers to the local variable calls, so it must be removed before the
        // function returns.
        Fatal::setHandler({});
    }

    // Without a handler the process really ends, whatever the build type.
    void defaultHandlerEndsProcessAndPrintsCondition()
    {
        // Set only in the child. Without this branch the child would start another child, and so
        // on.
        if (qEnvironmentVariableIsSet("FATAL_CHILD")) {
            Fatal::fail(QStringLiteral("conversionSuccessful"));
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FATAL_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("defaultHandlerEndsProcessAndPrintsCondition")});
        QVERIFY(child.waitForFinished(30000));
        // The child has to end through an exit code other than 0, not through a crash.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY(child.exitCode() != 0);
        QVERIFY(child.readAllStandardOutput().contains("ASSERT: \"conversionSuccessful\""));
    }
};

QTEST_GUILESS_MAIN(FatalTest)
#include "tst_fatal.moc"
