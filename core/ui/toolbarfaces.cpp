/*
 * Draws the toolbar's pictures with vector shapes, so that no image files are needed and each size
 * is sharp. toolbarFace looks up the drawing function for a face and has it painted at three sizes
 * into one icon. The drawing functions know only the 18-unit grid; the scaling is set on the
 * painter before they run. They paint from back to front and share one painter, whose pen and
 * brush stay as the last shape left them.
 */
#include "toolbarfaces.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

// Every face is drawn on a grid of 18 by 18 units.
constexpr int Grid = 18;

// The neutral colours that the faces share; the others are given where they are used.
const QColor Outline(64, 64, 64);
const QColor Paper(255, 255, 255);
const QColor Ink(110, 110, 110);

// Without the fold, the two points at the top right fall together and the outline is a plain
// rectangle. The rectangles passed in lie on half units, so that a line one unit wide fills whole
// pixels at the smallest size.
void page(QPainter &p, QRectF r, bool folded = true)
{
    const qreal fold = folded ? 4 : 0;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(Outline, 1));
    p.setBrush(Paper);
    p.drawPath(path);
    if (folded) {
        p.setBrush(QColor(220, 220, 220));
        QPainterPath corner;
        corner.moveTo(r.right() - fold, r.top());
        corner.lineTo(r.right() - fold, r.top() + fold);
        corner.lineTo(r.right(), r.top() + fold);
        corner.closeSubpath();
        p.drawPath(corner);
    }
}

// `count` is an upper limit: lines stand 2.5 units apart and stop less than one unit above the
// bottom. In the sheet of `print`, from 11 to 16.5, the first is at 13.5 and the second would be
// at 16, past 15.5, so one is drawn. Every second line is a unit shorter, like ragged text.
void textLines(QPainter &p, QRectF r, int count)
{
    p.setPen(QPen(Ink, 1));
    for (int i = 0; i < count; ++i) {
        const qreal y = r.top() + 2.5 + 2.5 * i;
        if (y > r.bottom() - 1)
            break;
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - (i % 2 ? 3 : 2), y));
    }
}

void star(QPainter &p, QPointF centre, qreal size)
{
    QPainterPath path;
    for (int i = 0; i < 8; ++i) {
        const qreal radius = i % 2 ? size * 0.35 : size;
        const qreal angle = M_PI / 4 * i - M_PI / 2;
        const QPointF point = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    p.setPen(QPen(QColor(170, 120, 0), 0.8));
    p.setBrush(QColor(255, 210, 40));
    p.drawPath(path);
}

void newWizard(QPainter &p)
{
    page(p, QRectF(4.5, 1.5, 11, 15));
    // Drawn after the page, to lie over its top left corner.
    star(p, QPointF(5, 5), 4.5);
}

void openWizard(QPainter &p)
{
    p.setPen(QPen(QColor(140, 100, 20), 1));
    p.setBrush(QColor(230, 180, 60));
    QPainterPath back;
    back.moveTo(1.5, 15.5);
    back.lineTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(14.5, 5);
    back.lineTo(14.5, 15.5);
    back.closeSubpath();
    p.drawPath(back);
    // The lighter front shares its two bottom corners with the back and covers the lower part of
    // it, which makes the folder look open.
    p.setBrush(QColor(255, 220, 110));
    QPainterPath front;
    front.moveTo(1.5, 15.5);
    front.lineTo(4.5, 8.5);
    front.lineTo(17, 8.5);
    front.lineTo(14.5, 15.5);
    front.closeSubpath();
    p.drawPath(front);
}

void saveWizard(QPainter &p)
{
    p.setPen(QPen(QColor(20, 40, 90), 1));
    p.setBrush(QColor(50, 90, 170));
    p.drawRoundedRect(QRectF(2.5, 2.5, 13, 13), 1, 1);
    // The white label and the grey plate go over the body, and the slot over the plate, in the
    // body's blue.
    p.setBrush(Paper);
    p.drawRect(QRectF(5, 2.5, 8, 5.5));
    p.setBrush(QColor(190, 190, 200));
    p.drawRect(QRectF(5.5, 10.5, 7, 5));
    p.setBrush(QColor(50, 90, 170));
    p.drawRect(QRectF(9.5, 11.5, 1.5, 3));
}

void execute(QPainter &p)
{
    QPainterPath triangle;
    triangle.moveTo(5, 2.5);
    triangle.lineTo(15, 9);
    triangle.lineTo(5, 15.5);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(20, 100, 30), 1));
    p.setBrush(QColor(60, 180, 70));
    p.drawPath(triangle);
}

void print(QPainter &p)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(Paper);
    p.drawRect(QRectF(5.5, 1.5, 7, 6));
    // The body covers the lower end of the sheet behind it; the printed sheet then goes over the
    // body.
    p.setBrush(QColor(170, 170, 175));
    p.drawRoundedRect(QRectF(1.5, 6.5, 15, 6.5), 1.5, 1.5);
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 11, 9, 5.5));
    textLines(p, QRectF(4.5, 11, 9, 5.5), 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 180, 70));
    p.drawEllipse(QPointF(14, 8.8), 0.9, 0.9);
}

void find(QPainter &p)
{
    // The handle comes first, because it starts just inside the rim and the lens has to cover that
    // end.
    p.setPen(QPen(QColor(110, 70, 30), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 11), QPointF(15.5, 15.5));
    p.setPen(QPen(Outline, 1.4));
    p.setBrush(QColor(190, 225, 250));
    p.drawEllipse(QPointF(7.5, 7.5), 5, 5);
    p.setPen(QPen(Paper, 1, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree, anticlockwise from the right: from 100 to 170
    // degrees, a glint at the upper left.
    p.drawArc(QRectF(4.5, 4.5, 6, 6), 100 * 16, 70 * 16);
}

void cut(QPainter &p)
{
    // The two blades mirror each other about x = 9, the middle of the grid, and each ends above
    // the ring on its side.
    p.setPen(QPen(QColor(120, 120, 130), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6.5, 11), QPointF(12.5, 1.5));
    p.drawLine(QPointF(11.5, 11), QPointF(5.5, 1.5));
    p.setPen(QPen(QColor(180, 30, 30), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(5.5, 13.5), 2.6, 2.6);
    p.drawEllipse(QPointF(12.5, 13.5), 2.6, 2.6);
}

void copy(QPainter &p)
{
    page(p, QRectF(1.5, 1.5, 9, 11));
    textLines(p, QRectF(1.5, 1.5, 9, 11), 3);
    // The second page hides part of the first, text included, so the order of these pairs matters.
    page(p, QRectF(7.5, 5.5, 9, 11));
    textLines(p, QRectF(7.5, 5.5, 9, 11), 3);
}

void append(QPainter &p)
{
    page(p, QRectF(2.5, 1.5, 11, 15));
    textLines(p, QRectF(2.5, 2, 11, 8), 3);
    p.setPen(QPen(QColor(20, 110, 30), 1));
    p.setBrush(QColor(60, 180, 70));
    QPainterPath plus;
    plus.addRect(QRectF(12, 8.5, 2.5, 8.5));
    plus.addRect(QRectF(9, 11.5, 8.5, 2.5));
    // Under the default fill rule the square where the two bars overlap would be a hole.
    // simplified() then merges the bars into one outline, so no edges are drawn inside the plus.
    plus.setFillRule(Qt::WindingFill);
    p.drawPath(plus.simplified());
}

void paste(QPainter &p)
{
    p.setPen(QPen(QColor(100, 60, 20), 1));
    p.setBrush(QColor(190, 130, 60));
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 14), 1, 1);
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(200, 200, 205));
    p.drawRoundedRect(QRectF(5.5, 1, 5, 3), 1, 1);
    // Sets its own pen and brush, so the clip's grey does not carry over to the page.
    page(p, QRectF(7.5, 6.5, 9, 10));
    textLines(p, QRectF(7.5, 6.5, 9, 10), 3);
}

void properties(QPainter &p)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(Paper);
    p.drawRect(QRectF(1.5, 2.5, 15, 13));
    p.setBrush(QColor(40, 70, 160));
    p.drawRect(QRectF(1.5, 2.5, 15, 3));
    // Two rows, at 7.5 and 11.5, each with a ticked box and a line; the second line is shorter.
    for (int row = 0; row < 2; ++row) {
        const qreal y = 7.5 + 4 * row;
        p.setPen(QPen(Outline, 0.8));
        p.setBrush(Paper);
        p.drawRect(QRectF(3.5, y, 2.5, 2.5));
        p.setPen(QPen(QColor(20, 130, 40), 1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.9, y + 1.3), QPointF(4.6, y + 2));
        p.drawLine(QPointF(4.6, y + 2), QPointF(5.8, y + 0.4));
        p.setPen(QPen(Ink, 1));
        p.drawLine(QPointF(7.5, y + 1.25), QPointF(row ? 12.5 : 14.5, y + 1.25));
    }
}

// A red cross over a page: the selection goes.
void deleteFace(QPainter &p)
{
    // `delete` is a keyword in C++, hence the longer name of this function.
    page(p, QRectF(3.5, 1.5, 10, 13));
    textLines(p, QRectF(5.5, 5, 6, 8), 3);
    p.setPen(QPen(QColor(190, 30, 30), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 9), QPointF(16, 16));
    p.drawLine(QPointF(16, 9), QPointF(9, 16));
}

// A name box with the text cursor in it.
void rename(QPainter &p)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(Paper);
    p.drawRect(QRectF(1.5, 5.5, 15, 7));
    p.setPen(QPen(Ink, 1.2));
    p.drawLine(QPointF(3.5, 9), QPointF(9, 9));
    p.setPen(QPen(QColor(40, 70, 160), 1.2));
    // The text cursor reaches two units beyond the box above and below, so that it stands out from
    // the frame.
    p.drawLine(QPointF(11.5, 3.5), QPointF(11.5, 14.5));
    p.drawLine(QPointF(10, 3.5), QPointF(13, 3.5));
    p.drawLine(QPointF(10, 14.5), QPointF(13, 14.5));
}

using Face = std::function<void(QPainter &)>;

// Each ToolbarFace needs a case here: a value without one gives an empty function, and calling
// that in `drawn` throws std::bad_function_call.
Face faceFor(ToolbarFace face)
{
    switch (face) {
    case ToolbarFace::New:
        return newWizard;
    case ToolbarFace::Open:
        return openWizard;
    case ToolbarFace::Save:
        return saveWizard;
    case ToolbarFace::Execute:
        return execute;
    case ToolbarFace::Print:
        return print;
    case ToolbarFace::Find:
        return find;
    case ToolbarFace::Cut:
        return cut;
    case ToolbarFace::Copy:
        return copy;
    case ToolbarFace::Append:
        return append;
    case ToolbarFace::Paste:
        return paste;
    case ToolbarFace::Properties:
        return properties;
    case ToolbarFace::Delete:
        return deleteFace;
    case ToolbarFace::Rename:
        return rename;
    }
    return {};
}

QPixmap drawn(const Face &face, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At 36 pixels the factor is 2, which widens the pens along with the shapes.
    p.scale(qreal(size) / Grid, qreal(size) / Grid);
    face(p);
    return pixmap;
}

} // namespace

QIcon toolbarFace(ToolbarFace which)
{
    const Face face = faceFor(which);
    QIcon icon;
    // 18, 36 and 54 pixels, for displays scaled by one, two and three; QIcon picks the one that
    // fits. Pixmaps need a running QGuiApplication, so the icons cannot be made before it.
    for (int size : {Grid, 2 * Grid, 3 * Grid})
        icon.addPixmap(drawn(face, size));
    return icon;
}
