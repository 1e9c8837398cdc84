// Writes every image of the program into the folder given on the command line
// (src/resources/images). Usage: imagegen <output folder>
#include "Painting.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QTextStream>

#include <functional>

namespace {

using Painting::Direction;

// One entry of the image table. main() makes a blank image of this size, lets draw paint on it and
// saves it under fileName, so a new image needs no more than a new entry in images().
struct ImageSpec
{
    QString fileName;
    QByteArray format;
    QSize size;
    // Receives the whole image as its box, from (0, 0) to size. Some entries ignore the box and
    // use fixed coordinates, which fit that entry's size alone.
    std::function<void(QPainter &, const QRectF &)> draw;
};

const QColor ledGreen(40, 220, 60);
const QColor ledRed(235, 40, 35);
const QColor plusGreen(46, 160, 67);

// Places both shapes by fractions of the box, so the picture scales. In a 20 by 20 box the tray
// covers y 12.4 to 17.4 and the arrow y 1 to 13.4: they overlap by one pixel, and the arrow, drawn
// second, lies on top.
void drawTransfer(QPainter &painter, const QRectF &box, Direction direction)
{
    const qreal w = box.width();
    const qreal h = box.height();
    Painting::drawTray(painter, QRectF(box.left() + w * 0.1, box.top() + h * 0.62, w * 0.8, h * 0.25),
                       Painting::rimGrey);
    Painting::drawArrow(painter, QRectF(box.left() + w * 0.22, box.top() + h * 0.05, w * 0.56, h * 0.62),
                        direction, Painting::accentBlue);
}

QList<ImageSpec> images()
{
    // Builds the draw function of a lamp entry. The inner lambda copies colour and lit because it
    // runs later, in main(), when this call's arguments are gone.
    const auto lamp = [](const QColor &colour, bool lit) {
        return [colour, lit](QPainter &p, const QRectF &box) { Painting::drawLamp(p, box, colour, lit); };
    };
    return {
        {"new_file.ico", "ico", {16, 16}, [](QPainter &p, const QRectF &box) {
             // The page goes first so that the badge covers its lower right corner: the page ends
             // at 11.5 by 13.5, and the badge fills 7 to 16 both ways.
             Painting::drawPage(p, QRectF(1.5, 0.5, 10, 13));
             Painting::drawPlusBadge(p, QRectF(box.right() - 9, box.bottom() - 9, 9, 9), plusGreen);
         }},
        {"LEDoff.png", "png", {20, 20}, lamp(ledGreen, false)},
        {"LEDon.png", "png", {20, 20}, lamp(ledGreen, true)},
        {"redLEDon.png", "png", {20, 20}, lamp(ledRed, true)},
        {"greenlight.PNG", "png", {16, 16}, lamp(ledGreen, true)},
        {"nolight.PNG", "png", {16, 16}, lamp(ledGreen, false)},
        {"download.png", "png", {20, 20}, [](QPainter &p, const QRectF &box) {
             drawTransfer(p, box, Direction::Down);
         }},
        {"upload.png", "png", {20, 20}, [](QPainter &p, const QRectF &box) {
             drawTransfer(p, box, Direction::Up);
         }},
        {"upload_download.png", "png", {48, 48}, [](QPainter &p, const QRectF &) {
             // Coordinates for 48 by 48 only. The arrows span x 7 to 22 and 26 to 41 and end at y
             // 33, one pixel above the tray, so a new size needs new numbers here.
             Painting::drawTray(p, QRectF(5, 34, 38, 9), Painting::rimGrey);
             Painting::drawArrow(p, QRectF(7, 3, 15, 30), Direction::Up, plusGreen);
             Painting::drawArrow(p, QRectF(26, 3, 15, 30), Direction::Down, Painting::accentBlue);
         }},
        {"tavik_logo.png", "png", {92, 24}, [](QPainter &p, const QRectF &box) {
             Painting::drawLogo(p, box.adjusted(1, 1, -1, -1), QStringLiteral("TAVIK"));
         }},
        {"tavik_logo_screen.png", "png", {320, 80}, [](QPainter &p, const QRectF &box) {
             Painting::drawLogo(p, box.adjusted(4, 4, -4, -4), QStringLiteral("TAVIK"));
         }},
        {"brenmora.png", "png", {100, 33}, [](QPainter &p, const QRectF &box) {
             Painting::drawChargerFront(p, box);
         }},
        {"addprofilebutton.PNG", "png", {32, 32}, [](QPainter &p, const QRectF &box) {
             Painting::drawPlusBadge(p, box.adjusted(2, 2, -2, -2), plusGreen);
         }},
        {"help.png", "png", {32, 32}, [](QPainter &p, const QRectF &box) {
             Painting::drawHelpBadge(p, box.adjusted(2, 2, -2, -2), Painting::accentBlue);
         }},
        {"help2.png", "png", {48, 48}, [](QPainter &p, const QRectF &box) {
             Painting::drawHelpBadge(p, box.adjusted(2, 2, -2, -2), Painting::accentBlue);
         }},
        {"arrowUp.png", "png", {16, 16}, [](QPainter &p, const QRectF &box) {
             Painting::drawArrow(p, box.adjusted(2, 1, -2, -1), Direction::Up, Painting::accentBlue);
         }},
        {"arrowDown.png", "png", {16, 16}, [](QPainter &p, const QRectF &box) {
             Painting::drawArrow(p, box.adjusted(2, 1, -2, -1), Direction::Down, Painting::accentBlue);
         }},
    };
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to precede the QGuiApplication, which loads its platform plugin while it is constructed.
    // With offscreen the tool runs without a display; a platform already chosen in the environment
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: imagegen <output folder>\n";
        return 2;
    }
    const QDir folder(args.at(1));
    // mkpath also creates missing parent folders, and a relative path counts from the current
    // directory.
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        err << "cannot create " << folder.path() << "\n";
        return 1;
    }

    for (const ImageSpec &spec : images()) {
        QImage image = Painting::blankImage(spec.size.width(), spec.size.height());
        {
            // The inner block destroys the painter, which ends the painting, before the image is
            // converted and written below.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            spec.draw(painter, QRectF(QPointF(0, 0), spec.size));
        }
        // The format is given outright, so the spelling of the suffix (.png or .PNG) does not
        // decide how the file is encoded.
        QImageWriter writer(folder.filePath(spec.fileName), spec.format);
        if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
            err << "cannot write " << spec.fileName << ": " << writer.errorString() << "\n";
            // The first failure ends the run; images written before it stay in the folder.
            return 1;
        }
    }
    return 0;
}
