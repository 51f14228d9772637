/*
 * Lays out the setup window in twips and runs the registering behind its Register button.
 * choices() turns the check boxes into the argument of SuiteRegistration::run(), which lets events
 * through, so clicks can arrive while it works. m_busy and m_closeRequested carry such clicks
 * between reject(), the stopRequested callback and registerChoices().
 */
#include "form1.h"

#include "setup/startchoices.h"

#include "core/appinit.h"
#include "core/messagebox.h"
#include "core/mousepointer.h"
#include "core/ui/appicon.h"
#include "core/ui/textboxes.h"
#include "core/ui/twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

QString Form1::caption()
{
    return u"Quorvane Tesselo 97 Registration"_s;
}

Form1::Form1(const QString &programFolder, QWidget *parent)
    // No control box, minimise or maximise button: a title bar alone.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_registration(programFolder.isEmpty() ? appFolder() : programFolder)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(caption());
    setFixedSize(twipsToPixels(5490), twipsToPixels(3270));

    productImage(this)->setGeometry(twipsRect(240, 240, 480, 480));
    productTitle(this, "Label1(1)")->setGeometry(twipsRect(960, 300, 4320, 420));
    auto *question = new QLabel(u"What would you like to do:"_s, this);
    question->setObjectName(u"Label1(0)"_s);
    question->setGeometry(twipsRect(240, 960, 4920, 255));

    const QString texts[]
        = {u"Register Quorvane Tesselo 97."_s, u"Register as a Visual Basic 32-bit add-in."_s,
           u"Register as a Visual Basic 16-bit add-in."_s};
    // The index ties each box to choices(): 0 is the suite, 1 the 32-bit and 2 the 16-bit add-in.
    // The rows lie 330 twips apart, at 1260, 1590 and 1920.
    for (int i = 0; i < 3; ++i) {
        m_options[i] = new QCheckBox(texts[i], this);
        m_options[i]->setObjectName(u"chkOption(%1)"_s.arg(i));
        m_options[i]->setGeometry(twipsRect(480, 1260 + i * 330, 4800, 300));
    }
    const QString buttons[] = {u"Register"_s, u"Close"_s};
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(buttons[i], this);
        button->setObjectName(u"Command1(%1)"_s.arg(i));
        button->setGeometry(twipsRect(1320 + i * 1560, 2580, 1215, 375));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }

    // Loading: centred on the screen, the suite ticked, an add-in ticked where the
    // development environment of its bit size is installed.
    m_registration.stopRequested = [this] {
        return m_closeRequested;
    };

    CenterForm(nullptr, this);
    const RegistrationChoices start = startingChoices(m_registration.programFolder());
    m_options[0]->setChecked(start.suite);
    m_options[1]->setChecked(start.addIn32);
    m_options[2]->setChecked(start.addIn16);
}

// The leading :: picks the free function; without it the method would call itself without end.
void Form1::CenterForm(QWidget *Target, QWidget *Myform)
{
    ::CenterForm(Target, Myform);
}

RegistrationChoices Form1::choices() const
{
    return {m_options[0]->isChecked(), m_options[1]->isChecked(), m_options[2]->isChecked()};
}

void Form1::Command1_Click(int index)
{
    if (index == 0)
        registerChoices();
    else
        reject();
}

void Form1::reject()
{
    if (m_busy)
        m_closeRequested = true;
    else
        QDialog::reject();
}

void Form1::registerChoices()
{
    if (m_busy)
        return;
    // Falls back to false on every return from here, so no path can leave the window busy.
    const QScopedValueRollback busy(m_busy, true);
    HourglassGuard hourglass;
    const RegistrationResult result = m_registration.run(choices());
    if (m_closeRequested) {
        m_closeRequested = false;
        // The base class is called directly: m_busy is still true here, so the window's own
        // reject() would only set the request again and the window would stay open.
        QDialog::reject();
        return;
    }
    // The messages under the hourglass; the normal pointer comes back after them.
    for (const QString &message : result.messages)
        ShowMessage(message);
}
