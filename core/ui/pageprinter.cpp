/*
 * Prints wrapped text over pages with an optional header and footer, measuring in twips
 * throughout. PagePrinter holds the position, font and page number and draws through a
 * PrintSurface; PainterSurface converts to and from device units. PageSetup must run first, since
 * the header, the footer and PrintWrapped read the PageLayout it fills. PrintWrapped calls
 * PageFooter, newPage and PageHeader only when it moves to a new page, so the first page's header
 * and the last page's footer are left to its caller.
 */
#include "pageprinter.h"

#include "core/crlf.h"

#include "core/datepattern.h"
#include "core/textutil.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

using namespace Qt::StringLiterals;

PainterSurface::PainterSurface(QPagedPaintDevice &device, QPainter &painter)
    : m_device(device)
    , m_painter(painter)
{}

// A twip is 1/1440 inch, so 300 units at 600 dpi are 720 twips. The horizontal resolution serves
// for heights too.
double PainterSurface::toTwips(double deviceUnits) const
{
    return deviceUnits * 1440.0 / m_device.logicalDpiX();
}

QSizeF PainterSurface::pageSize() const
{
    return QSizeF(toTwips(m_device.width()), toTwips(m_device.height()));
}

bool PainterSurface::portrait() const
{
    return m_device.pageLayout().orientation() == QPageLayout::Portrait;
}

double PainterSurface::textWidth(const QString &text, const QFont &font) const
{
    // Metrics are taken for the paged device, not the screen, so that measured widths match what
    // is drawn there.
    return toTwips(QFontMetricsF(font, &m_device).horizontalAdvance(text));
}

double PainterSurface::textHeight(const QString &text, const QFont &font) const
{
    Q_UNUSED(text);
    return toTwips(QFontMetricsF(font, &m_device).height());
}

void PainterSurface::drawText(double x, double y, const QString &text, const QFont &font)
{
    m_painter.setFont(font);
    const double scale = m_device.logicalDpiX() / 1440.0;
    const QFontMetricsF metrics(font, &m_device);
    // QPainter places text by its baseline, so the ascent, already in device units, is added to
    // reach it from the top edge.
    m_painter.drawText(QPointF(x * scale, y * scale + metrics.ascent()), text);
}

void PainterSurface::newPage()
{
    m_device.newPage();
}

namespace {

// A tab becomes four blanks whatever its column. Both measuring and drawing go through here, so
// wrapping agrees with the printed result.
QString expandTabs(const QString &text)
{
    return QString(text).replace(u'\t', u"    "_s);
}

} // namespace

double PagePrinter::textWidth(const QString &text) const
{
    return m_surface.textWidth(expandTabs(text), Font);
}

void PagePrinter::print(const QString &text, bool lineEnd)
{
    const QString shown = expandTabs(text);
    if (!shown.isEmpty())
        m_surface.drawText(CurrentX, CurrentY, shown, Font);
    if (lineEnd) {
        // The position returns to the page edge, not the left margin, so callers set CurrentX
        // again before each line.
        CurrentX = 0;
        CurrentY += textHeight(u"X"_s);
    } else {
        CurrentX += m_surface.textWidth(shown, Font);
    }
}

void PagePrinter::newPage()
{
    m_surface.newPage();
    ++Page;
    CurrentX = 0;
    CurrentY = 0;
}

void PageSetup(PageLayout &layout, PagePrinter &printer, const QString &title,
               const PrintOptions &options)
{
    printer.print(u" "_s, false);
    // Kept so that PageFooter can return to it after printing in its own size.
    layout.FontSize = printer.Font.pointSizeF();
    layout.LineHeight = printer.textHeight(u"X"_s);
    const auto &margins = printer.portrait() ? options.portraitMargins : options.landscapeMargins;
    // Margins are in inches, in the order left, right, top, bottom: 0.5 gives 720 twips.
    layout.Left = margins[0] * 1440;
    layout.Width = printer.width() - layout.Left - margins[1] * 1440;
    layout.Top = margins[2] * 1440;
    layout.Height = printer.height() - layout.Top - margins[3] * 1440;
    // The lowest y at which a body line may still start. With Top 1440, Height 12960 and
    // LineHeight 240 it is 14400 - 720 = 13680 with a footer and 14160 without.
    layout.BodyBottom
        = layout.Top + layout.Height - (options.printFooter == 1 ? 3 : 1) * layout.LineHeight;
    layout.Title = title;
}

void PageHeader(PageLayout &layout, PagePrinter &printer, const PrintOptions &options)
{
    printer.CurrentY = layout.Top;
    printer.Font.setBold(false);
    printer.Font.setUnderline(false);
    printer.print(u" "_s, false);
    printer.Font.setBold(true);
    printer.Font.setUnderline(true);
    if (options.printHeader == 1) {
        // Measured after bold is set, as the title is printed bold; otherwise it would be off
        // centre.
        printer.CurrentX = layout.Left + (layout.Width - printer.textWidth(layout.Title)) / 2;
        printer.print(layout.Title, true);
        printer.CurrentY += 2 * layout.LineHeight;
    }
    printer.Font.setBold(false);
    printer.Font.setUnderline(false);
}

void PageFooter(PageLayout &layout, PagePrinter &printer, const PrintOptions &options)
{
    if (options.printFooter == 1) {
        printer.Font.setPointSizeF(9);
        printer.Font.setBold(true);
        // Read once, so the date and the time below come from the same moment.
        const QDateTime now = QDateTime::currentDateTime();
        // Room for two footer lines, measured in the 9 point bold font just set rather than by
        // LineHeight.
        printer.CurrentY = layout.Top + layout.Height - 2 * printer.textHeight(u"X"_s);
        printer.CurrentX = layout.Left;
        printer.print(formatDatePattern(now, options.dateFormat), false);
        const QString page = u"Page# "_s + QString::number(printer.Page);
        printer.CurrentX = layout.Left + layout.Width - printer.textWidth(page);
        printer.print(page, true);
        printer.CurrentX = layout.Left;
        printer.print(formatDatePattern(now, u"hh:nn:ss"_s), false);
        const QString product = u"Quorvane Tesselo 97"_s;
        printer.CurrentX = layout.Left + layout.Width - printer.textWidth(product);
        printer.print(product, true);
    }
    // pointSizeF gives -1 for a font sized in pixels, which could not be set back as a point size.
    if (layout.FontSize > 0)
        printer.Font.setPointSizeF(layout.FontSize);
    printer.Font.setBold(false);
}

namespace {

bool isBreak(QChar c)
{
    return c == u' ' || c == u',' || c == u'/' || c == u'.' || c == u':' || c == u'-' || c == u'\''
           || c == u'\r' || c == u'\n';
}

// How much of `text` the next printed line takes. A cut always lies past the repeated
// indentation (`keep` characters), so every line makes progress. `complete` says whether
// `text` runs to the end of what is left to print; a text cut short that fits whole is not
// an answer (-1: give more).
qsizetype pieceLength(QStringView text, double width, const PagePrinter &printer, qsizetype keep,
                      bool complete)
{
    const auto fits = [&](qsizetype length) {
        return printer.textWidth(text.left(length).toString()) <= width;
    };
    const qsizetype lineBreak = text.indexOf(u"\r\n");
    if (lineBreak < 0 && fits(text.size()))
        return complete ? text.size() : -1;
    // The CR stays in the piece to tell the caller that the line ends here: "ab" CR LF gives
    // length 3.
    qsizetype candidate = lineBreak < 0 ? text.size() : lineBreak + 1; // up to the CR
    const qsizetype least = qMin(text.size(), keep + 1);
    // The longest piece above `least` that fits, or `least` itself (widths grow with length).
    if (candidate > least && !fits(candidate)) {
        // Bisects between a length taken as fitting and one known to be too long. `least` is
        // accepted unmeasured, so even a character wider than the line gets printed.
        qsizetype fitting = least;
        qsizetype tooLong = candidate;
        while (tooLong - fitting > 1) {
            const qsizetype middle = fitting + (tooLong - fitting) / 2;
            (fits(middle) ? fitting : tooLong) = middle;
        }
        candidate = fitting;
    }
    // Goes back to the last break character and cuts after it: if 8 characters of "hello world"
    // fit, the piece is "hello " with length 6. With no break above `least`, the word itself is
    // cut.
    for (qsizetype i = candidate; i > least; --i) {
        if (isBreak(text.at(i - 1)))
            return i;
    }
    return candidate;
}

} // namespace

void PrintWrapped(PageLayout &layout, PagePrinter &printer, const QString &text,
                  const PrintOptions &options)
{
    // Lone line feeds count as line breaks too.
    const QString all = toStoredText(text);
    qsizetype position = 0;                       // of what is left to print
    qsizetype nextBreak = all.indexOf(u"\r\n"_s); // -1: no break left
    QString indent;
    bool atLineStart = true;
    while (true) {
        // Checked before a line is printed, not after, so text that just fills a page adds no
        // empty one.
        if (printer.CurrentY > layout.BodyBottom) {
            PageFooter(layout, printer, options);
            printer.newPage();
            PageHeader(layout, printer, options);
        }
        // What the next printed line is cut from: the repeated indentation and the text up to
        // the next line break, or a part of it long enough to hold the line.
        if (nextBreak >= 0 && nextBreak < position)
            nextBreak = all.indexOf(u"\r\n"_s, position);
        const qsizetype lineEnd = nextBreak < 0 ? all.size() : nextBreak + 2;
        const QString prefix = atLineStart ? QString() : indent;
        qsizetype length = -1;
        QString window;
        // Starting with 128 characters saves measuring a long paragraph whole for each line. The
        // span doubles while the window fits entirely; once it reaches lineEnd, pieceLength no
        // longer returns -1 and the loop ends.
        for (qsizetype span = 128; length < 0; span *= 2) {
            const qsizetype end = qMin(lineEnd, position + span);
            window = prefix;
            window += QStringView(all).mid(position, end - position);
            length = pieceLength(window, layout.Width, printer, prefix.size(), end == lineEnd);
        }
        QString piece = window.left(length);
        printer.CurrentX = layout.Left;
        const bool lineEnds = piece.endsWith(u'\r');
        if (lineEnds) {
            piece.chop(1);
            printer.print(piece, false);
            indent.clear();
            atLineStart = true;
        } else {
            printer.print(piece, false);
            if (atLineStart) {
                // Only the first piece of a line sets the indentation; its continuations reuse it.
                indent = piece.left(leadingBlanksTabs(piece));
                // An indentation this wide would leave the continuations too little room for text.
                if (printer.textWidth(indent) > 0.75 * layout.Width)
                    indent.clear();
                atLineStart = false;
            }
        }
        printer.CurrentY += layout.LineHeight;
        // The prefix is not part of `all`: a length of 60 with 4 characters of indentation moves
        // on by 56.
        position += length - prefix.size();
        // The piece stopped at the CR, so its LF is skipped here; otherwise it would begin the
        // next line.
        if (lineEnds && position < all.size() && all.at(position) == u'\n')
            ++position;
        // Tested at the end, so an empty text still takes up one line, while a final line break
        // adds no further one.
        if (position >= all.size())
            break;
    }
}
