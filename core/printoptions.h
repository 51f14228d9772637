#pragma once

#include <QHash>
#include <QString>

#include <array>

// The print settings of section Wizard, read when a print job starts.
struct PrintOptions
{
    int printHeader = 1;                     // 1 prints the title at the top of each page
    int printFooter = 1;                     // 1 prints date, page, time and product at the bottom
    std::array<double, 4> portraitMargins{}; // inches: left, right, top, bottom
    std::array<double, 4> landscapeMargins{};
    QString dateFormat = QStringLiteral("mmmm-dd-yyyy"); // of the footer's date

    static PrintOptions read();
    // From section Wizard already read (lower-case keys, as getAllSettings gives them).
    static PrintOptions fromSection(const QHash<QString, QString> &section);
};
