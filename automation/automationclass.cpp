/*
 * Holds a class's member table and a call's failure state; members are looked up by exact name.
 */
#include "automationclass.h"

using namespace Qt::StringLiterals;

void AutomationCall::fail(const QString &text, const QString &errorName)
{
    // failed() tests this text, so an empty one must become a message or the failure would go
    // unnoticed.
    m_errorText = text.isEmpty() ? u"Automation error"_s : text;
    m_errorName = errorName.isEmpty() ? AutomationError::Failed : errorName;
}

AutomationClass::AutomationClass(const QString &name, const QString &description)
    : m_name(name)
    , m_description(description)
{}

const AutomationMember *AutomationClass::member(const QString &name) const
{
    for (const AutomationMember &m : m_members) {
        // The pointer leads into m_members, so a later add() may leave it dangling.
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

void AutomationClass::watchChanges(QObject &object, QObject &receiver,
                                   std::function<void()> changed) const
{
    if (m_changeWatch)
        m_changeWatch(object, receiver, std::move(changed));
}
