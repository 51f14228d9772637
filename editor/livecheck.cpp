/*
 * Compiles a wizard on a worker thread and reports the outcome on the thread that owns the object.
 * A change restarts the timer, its end reads the input, the worker compiles a copy, and the result
 * returns as a queued call, so the worker itself never touches the state members. start() and
 * stop() both raise the generation, which makes the result of an older compile count for nothing.
 */
#include "livecheck.h"

#include "core/catalogdb.h"
#include "core/crlf.h"
#include "engine/actioncodes.h"
#include "engine/wizardclass.h"

#include <QMetaObject>

#include <algorithm>
#include <utility>

LiveCheckResult compileWizard(const LiveCheckInput &input)
{
    LiveCheckResult result;
    // In the order the run commands give them: the text first makes it a run of text.
    WizardClass engine;
    engine.setLeftDelimiter(input.leftDelimiter);
    engine.setRightDelimiter(input.rightDelimiter);
    engine.setText(input.text);
    engine.setName(input.name);
    engine.setUsageNotes(input.usageNotes);
    engine.setCompileOnly(true);
    engine.Execute(&engine);
    if (engine.Processing()) // a compile never waits for an answer; end it if it does
        engine.act(UserAction::Cancel);
    result.ok = engine.ReturnCode();
    result.message = engine.Msg();
    result.errorOffset = engine.ErrorOffset();
    result.errorLength = engine.ErrorLength();
    if (!result.ok && engine.hasErrorPosition()) {
        const QString &text = input.text;
        const qsizetype size = text.size();
        // Offset 5 with length 3 gives the stored span 4 to 7; a span reaching outside the text is
        // cut to it.
        const qsizetype first = std::clamp<qsizetype>(result.errorOffset - 1, 0, size);
        const qsizetype last = std::clamp<qsizetype>(first + result.errorLength, first, size);
        result.hasSpan = true;
        result.start = toWidgetPosition(text, first);
        // Both ends are converted, not the length: a line break inside the span is two characters
        // stored but one in the widget.
        result.length = toWidgetPosition(text, last) - result.start;
    }
    return result;
}

LiveCheck::LiveCheck(std::function<std::optional<LiveCheckInput>()> input, QObject *parent)
    : QObject(parent)
    , m_input(std::move(input))
{
    m_pool.setMaxThreadCount(1);
    m_timer.setSingleShot(true);
    m_timer.setInterval(DefaultPause);
    connect(&m_timer, &QTimer::timeout, this, &LiveCheck::checkNow);
}

LiveCheck::~LiveCheck()
{
    // The worker posts its result through this object, so the object must outlive it.
    m_pool.waitForDone();
}

void LiveCheck::setPause(int milliseconds)
{
    m_timer.setInterval(milliseconds);
}

int LiveCheck::pause() const
{
    return m_timer.interval();
}

void LiveCheck::changed()
{
    m_dirty = true;
    m_timer.start();
}

void LiveCheck::checkNow()
{
    m_timer.stop();
    if (m_running) {
        // Several requests during one compile become a single new check, made by finished().
        m_pending = true;
        return;
    }
    std::optional<LiveCheckInput> input = m_input();
    m_dirty = false;
    if (!input)
        return;
    if (input == m_compiled) {
        if (m_held)
            Q_EMIT checked(*std::exchange(m_held, std::nullopt));
        return;
    }
    m_held.reset();
    start(*input);
}

void LiveCheck::stop()
{
    // The worker cannot be interrupted, so m_running stays set until it reports; the raised
    // generation then discards what it brings.
    ++m_generation;
    m_timer.stop();
    m_pending = false;
    m_compiled.reset();
    m_held.reset();
}

void LiveCheck::start(const LiveCheckInput &input)
{
    const quint64 generation = ++m_generation;
    m_compiled = input;
    if (input.leftDelimiter.isEmpty()) { // plain text: nothing in it is interpreted
        LiveCheckResult plain;
        plain.generation = generation;
        Q_EMIT checked(plain);
        return;
    }
    // The worker reads the catalog through a connection of its own, to the same file.
    QString ignored;
    DBInit(ignored);
    const QString catalogName = dbDatabaseName();
    m_running = true;
    m_pool.start([this, input, catalogName, generation] {
        LiveCheckResult result;
        {
            const CatalogThreadScope catalog(catalogName);
            result = compileWizard(input);
        }
        result.generation = generation;
        QMetaObject::invokeMethod(
            this, [this, result] { finished(result); }, Qt::QueuedConnection);
    });
}

void LiveCheck::finished(const LiveCheckResult &result)
{
    m_running = false;
    if (result.generation == m_generation) {
        // If the text goes from A to B and back to A within the pause, checkNow() finds the input
        // equal to the compiled one and reports the held result without a second compile.
        if (m_dirty || m_pending)
            m_held = result; // the text may have changed: the end of the pause decides
        else
            Q_EMIT checked(result);
    }
    if (m_pending) {
        m_pending = false;
        // m_running is already false here; otherwise checkNow() would only mark itself pending
        // again.
        checkNow();
    }
}
