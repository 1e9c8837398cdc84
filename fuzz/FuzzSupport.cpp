/*
 * Fixtures shared by the whole process: the Qt application is created before the first input, the
 * parsed structure and the temporary folder on first call, then reused, while the helpers turn an
 * input into a file in that folder.
 */
#include "FuzzSupport.h"

#include "Generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

HParser::Generator *sampleMasterStructure()
{
    static HParser::Generator generator;
    static const bool parsed = [] {
        generator.setFileName(QStringLiteral(BRENMORA_SOURCE_DIR "/data/vq/master.vq"));
        return generator.parseVQFile();
    }();
    if (!parsed)
        finding("the sample master structure does not load");
    return &generator;
}

QString folder()
{
    static QTemporaryDir directory(QDir::tempPath() + QStringLiteral("/brenmora-fuzz-XXXXXX"));
    return directory.path();
}

QString pathInFolder(const QString &name)
{
    return folder() + QLatin1Char('/') + name;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure too, so true means that the file took all the bytes.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString inputFile(const QString &name, const std::uint8_t *data, std::size_t size)
{
    const QString path = pathInFolder(name);
    return writeFile(path, bytesOf(data, size)) ? path : QString();
}

void finding(const char *what)
{
    std::fprintf(stderr, "FINDING: %s\n", what);
    // abort() runs no static destructors, so the temporary folder stays on disk after a finding.
    std::abort();
}

} // namespace FuzzSupport

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz";
    // QCoreApplication keeps referring to argc and argv, so they are static and outlive this call.
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return 0;
}
