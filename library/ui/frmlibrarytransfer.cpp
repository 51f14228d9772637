// Export and Import of the library window: the transfer dialog with the window's status line,
// a progress bar in the status bar and the outline rebuilt after an import.

#include "frmlibrary.h"
#include "frmlibrary_p.h"

#include "transferdialog.h"

#include "core/favorites.h"
#include "library/transfer.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace {

// The bar's share of the status line's width, from its right end.
constexpr int ProgressBarShare = 3; // a third

} // namespace

bool frmLibrary::refreshOutline(QString &errorText)
{
    if (!m_panes->outline.DBUpdateTree(*m_panes, MyOutline::RefreshTree, errorText))
        return false;
    m_busy = false;
    OutLineHasFocus();
    DBUpdateTreeList();
    m_busy = true;
    return true;
}

frmLibrary::CommandResult frmLibrary::runTransfer(bool import)
{
    // The bar lies over the right end of the status line while a file is read.
    auto *bar = new QProgressBar(m_status);
    bar->setObjectName(u"transferProgress"_s);
    bar->setTextVisible(false);
    const QRect line = m_status->contentsRect();
    const int width = line.width() / ProgressBarShare;
    bar->setGeometry(line.right() - width, line.top(), width, line.height());
    bar->hide();
    const auto removeBar = qScopeGuard([bar] { delete bar; });

    TransferHost host;
    host.progress = [this, bar](const QString &status, qint64 position, qint64 size) {
        m_status->setText(status);
        if (size > 0) {
            // The bar counts in kilobytes, which keeps files of any size within its int range.
            bar->setRange(0, int(size / 1024) + 1);
            bar->setValue(int(position / 1024));
            bar->show();
        }
        QApplication::processEvents();
    };
    if (import)
        host.rebuildOutline = [this](QString &errorText) {
            return refreshOutline(errorText);
        };
    QString error;
    if (!TransferDialog(*this, commandContext(), import, host, error))
        return {error};
    // Imported wizards may be favourites of the add-in.
    if (import)
        PublishFavorites();
    return {};
}
