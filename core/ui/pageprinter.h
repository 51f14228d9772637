#pragma once

#include "core/printoptions.h"

#include <QFont>
#include <QSizeF>
#include <QString>

class QPagedPaintDevice;
class QPainter;

// What the page routines print on, in twips: a page of a printer or PDF, or a recording in
// tests.
class PrintSurface
{
public:
    virtual ~PrintSurface() = default;
    virtual QSizeF pageSize() const = 0; // the printable area
    virtual bool portrait() const = 0;
    virtual double textWidth(const QString &text, const QFont &font) const = 0;
    virtual double textHeight(const QString &text, const QFont &font) const = 0;
    // Draws `text` with its top left corner at (x, y).
    virtual void drawText(double x, double y, const QString &text, const QFont &font) = 0;
    virtual void newPage() = 0;
};

// A surface over a painter on a paged device (a QPrinter or a QPdfWriter).
class PainterSurface : public PrintSurface
{
public:
    PainterSurface(QPagedPaintDevice &device, QPainter &painter);
    QSizeF pageSize() const override;
    bool portrait() const override;
    double textWidth(const QString &text, const QFont &font) const override;
    double textHeight(const QString &text, const QFont &font) const override;
    void drawText(double x, double y, const QString &text, const QFont &font) override;
    void newPage() override;

private:
    double toTwips(double deviceUnits) const;
    QPagedPaintDevice &m_device;
    QPainter &m_painter;
};

// The printer as the page routines drive it: a current position in twips, a font, the page
// number.
class PagePrinter
{
public:
    explicit PagePrinter(PrintSurface &surface)
        : m_surface(surface)
    {}

    double CurrentX = 0;
    double CurrentY = 0;
    QFont Font;
    int Page = 1;

    // Prints at the current position (a tab as four blanks); with a line end the position
    // moves to the start of the next line, else to the end of the text.
    void print(const QString &text, bool lineEnd);
    double textWidth(const QString &text) const;
    double textHeight(const QString &text) const { return m_surface.textHeight(text, Font); }
    void newPage();
    double width() const { return m_surface.pageSize().width(); }
    double height() const { return m_surface.pageSize().height(); }
    bool portrait() const { return m_surface.portrait(); }

private:
    PrintSurface &m_surface;
};

// One print job's page, in twips.
struct PageLayout
{
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    double FontSize = 0;
    double LineHeight = 0;
    double BodyBottom = 0;
    QString Title;
};

void PageSetup(PageLayout &layout, PagePrinter &printer, const QString &title,
               const PrintOptions &options);
void PageHeader(PageLayout &layout, PagePrinter &printer, const PrintOptions &options);
// Prints a text (CR LF line breaks) wrapped at the width after a break character, each
// continuation keeping its line's indentation, with new pages as needed.
void PrintWrapped(PageLayout &layout, PagePrinter &printer, const QString &text,
                  const PrintOptions &options);
void PageFooter(PageLayout &layout, PagePrinter &printer, const PrintOptions &options);
