#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace HParser {
class Generator;
}

namespace ViewTestData {

// A generator of its own over the master structure and the tooltips, so that a
// view may change the templates without touching the next test.
std::unique_ptr<HParser::Generator> loadedGenerator();

// The program's own application font for the widgets built from now on, so
// that screenshots show the type the user sees.
void useProgramFont();

// Saves what the widget looks like into the test's output folder, for a person to look at.
bool saveScreenshot(QWidget *widget, const QString &name);

} // namespace ViewTestData
