/*
 * Shared set-up for the view tests: loads a parsed generator, switches the application font and
 * writes pictures of widgets as PNG files.
 */
#include "ViewTestData.h"

#include "Generator.h"
#include "LabelFont.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace ViewTestData {

std::unique_ptr<HParser::Generator> loadedGenerator()
{
    auto generator = std::make_unique<HParser::Generator>();
    generator->setFileName(TestSupport::sourceDataDir() + QStringLiteral("/vq/master.vq"));
    generator->setTooltipsFileName(TestSupport::sourceDataDir() + QStringLiteral("/setting_tooltips.txt"));
    // A failed parse gives the caller a null pointer, so check the result before use.
    if (!generator->parseVQFileAndTooltips())
        return nullptr;
    return generator;
}

void useProgramFont()
{
    QApplication::setFont(LabelFont::applicationFont());
}

bool saveScreenshot(QWidget *widget, const QString &name)
{
    QDir folder(QDir::current());
    // mkpath() also succeeds when the folder already exists, so repeated saves work.
    if (!folder.mkpath(QStringLiteral("screenshots")))
        return false;
    return widget->grab().save(folder.filePath(QStringLiteral("screenshots/") + name + QStringLiteral(".png")));
}

} // namespace ViewTestData
