#pragma once

#include <QProcess>
#include <QString>

// An X display of a test's own: an Xvfb server on a display number it picks itself, local
// connections only. The server ends with the object (and with the test, should it crash).
class XvfbDisplay
{
public:
    XvfbDisplay();
    ~XvfbDisplay();

    bool isValid() const { return !m_name.isEmpty(); }
    // The value for DISPLAY, such as ":3".
    QString name() const { return m_name; }
    QString errorText() const { return m_error; }

private:
    QProcess m_server;
    QString m_name;
    QString m_error;
};
