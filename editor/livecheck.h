#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <optional>

// What one compile of a wizard reads: the text as stored (CR LF line breaks), its delimiters,
// name and usage notes, as the run commands hand them to the engine.
struct LiveCheckInput
{
    QString text;
    QString leftDelimiter;
    QString rightDelimiter;
    QString name;
    QString usageNotes;

    bool operator==(const LiveCheckInput &) const = default;
};

// The outcome of one compile. errorOffset and errorLength are the engine's (one-based, in the
// stored text); start and length give the same span in the widget text (LF line breaks,
// counted from 0), held within the text. A fault without a place in the text has no span.
struct LiveCheckResult
{
    quint64 generation = 0;
    bool ok = true;
    QString message;
    qint32 errorOffset = 1;
    qint32 errorLength = 0;
    bool hasSpan = false;
    qsizetype start = 0;
    qsizetype length = 0;
};

// Compiles `input` with the engine, compile only, on the calling thread and with its catalog
// state (code blocks are looked up in the catalog).
LiveCheckResult compileWizard(const LiveCheckInput &input);

// Compiles a wizard in the background a pause after the last change, one compile at a time.
// The input is asked for when the pause ends, on the thread that owns the object; an input
// equal to the one compiled last is not compiled again. Each compile counts a new generation;
// a result is reported only while its generation is the current one and the input it was
// compiled from is still the current input: a result that arrives after a change waits for
// the pause to end, and is dropped when the text has changed meanwhile.
class LiveCheck : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultPause = 400; // milliseconds

    // `input` gives what to check, or nothing when nothing is to be checked now (a run).
    explicit LiveCheck(std::function<std::optional<LiveCheckInput>()> input,
                       QObject *parent = nullptr);
    ~LiveCheck() override; // waits for a compile that is running

    void setPause(int milliseconds);
    int pause() const;

    // The text may have changed: it is read again after the pause.
    void changed();
    // Reads the input now and compiles it unless it was compiled last (after the compile that
    // is running, if any).
    void checkNow();
    // Forgets the pending check and drops the result of a running compile; the next check
    // compiles whatever the input is.
    void stop();

    quint64 generation() const { return m_generation; }
    // Whether a compile is running.
    bool busy() const { return m_running; }

Q_SIGNALS:
    // A result that holds for the current input.
    void checked(const LiveCheckResult &result);

private:
    void start(const LiveCheckInput &input);
    void finished(const LiveCheckResult &result);

    std::function<std::optional<LiveCheckInput>()> m_input;
    QTimer m_timer;
    QThreadPool m_pool;
    std::optional<LiveCheckInput> m_compiled; // the input of the last compile started
    std::optional<LiveCheckResult> m_held;    // its result, arrived after a change
    quint64 m_generation = 0;
    bool m_running = false;
    bool m_pending = false; // the pause ended during a compile
    bool m_dirty = false;   // changed since the input was last read
};
