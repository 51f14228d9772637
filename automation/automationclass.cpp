#include "automationclass.h"

using namespace Qt::StringLiterals;

void AutomationCall::fail(const QString &text, const QString &errorName)
{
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
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

namespace {

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString helpAnnotation(const QString &help, const QString &indent)
{
    if (help.isEmpty())
        return QString();
    return indent + u"<annotation name=\"QuorvaneTesselo.HelpString\" value=\""_s + escaped(help)
           + u"\"/>\n"_s;
}

} // namespace

QString AutomationClass::introspection() const
{
    QString xml = u"  <interface name=\""_s + m_name + u"\">\n"_s
                  + helpAnnotation(m_description, u"    "_s);
    for (const AutomationMember &m : m_members) {
        if (m.kind == AutomationMember::Kind::Property) {
            const QString access = m.get && m.set ? u"readwrite"_s : m.get ? u"read"_s : u"write"_s;
            xml += u"    <property name=\""_s + m.name + u"\" type=\""_s + m.signature
                   + u"\" access=\""_s + access + u"\">\n"_s + helpAnnotation(m.help, u"      "_s)
                   + u"    </property>\n"_s;
            continue;
        }
        xml += u"    <method name=\""_s + m.name + u"\">\n"_s;
        // Split the argument signature into one complete type per argument.
        QString rest = m.signature;
        for (const QString &argument : m.argumentNames) {
            int length = 1;
            if (rest.startsWith(u'(')) {
                int depth = 0;
                for (length = 0; length < rest.size(); ++length) {
                    depth += rest.at(length) == u'(' ? 1 : rest.at(length) == u')' ? -1 : 0;
                    if (depth == 0)
                        break;
                }
                ++length;
            }
            xml += u"      <arg name=\""_s + argument + u"\" type=\""_s + rest.left(length)
                   + u"\" direction=\"in\"/>\n"_s;
            rest = rest.mid(length);
        }
        if (!m.resultSignature.isEmpty())
            xml += u"      <arg name=\"Result\" type=\""_s + m.resultSignature
                   + u"\" direction=\"out\"/>\n"_s;
        xml += helpAnnotation(m.help, u"      "_s) + u"    </method>\n"_s;
    }
    return xml + u"  </interface>\n"_s;
}
