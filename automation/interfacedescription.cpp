/*
 * Builds the introspection XML of one object path. introspectionXml puts a stream writer over its
 * result string, then adds the class interface, the automation interface, the standard interfaces
 * and the child nodes inside one root node element. The order of the calls makes the nesting: an
 * attribute goes to the element begun just before it, and an end call closes the innermost open
 * element. So an element's attributes come first, then its children, then its end.
 */
#include "interfacedescription.h"

#include "automationclass.h"
#include "automationserver.h"

#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace {

// One arg element; the type is a D-Bus signature such as s or a{sv}, and the out flag is written
// for methods alone.
struct Argument
{
    QString name;
    QString type;
    bool out = false;
};

// Holds the single XML stream of the document. Output goes straight into the string it is given,
// which must outlive it.
class IntrospectionWriter
{
public:
    explicit IntrospectionWriter(QString *out)
        : m_xml(out)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(2);
    }

    QXmlStreamWriter &xml() { return m_xml; }

    // Becomes a child of whichever element is open, so that element's own attributes must already
    // be written.
    void annotation(const QString &name, const QString &value)
    {
        m_xml.writeEmptyElement(u"annotation"_s);
        m_xml.writeAttribute(u"name"_s, name);
        m_xml.writeAttribute(u"value"_s, value);
    }

    // Writes nothing for an empty text, which is how signals and the standard methods go without a
    // help annotation.
    void help(const QString &text)
    {
        if (!text.isEmpty())
            annotation(u"QuorvaneTesselo.HelpString"_s, text);
    }

    void method(const QString &name, const QList<Argument> &arguments, const QString &helpText = {})
    {
        member(u"method"_s, name, arguments, helpText);
    }

    void signal(const QString &name, const QList<Argument> &arguments)
    {
        member(u"signal"_s, name, arguments, QString());
    }

    // A method or a signal; a signal's arguments have no direction.
    void member(const QString &element, const QString &name, const QList<Argument> &arguments,
                const QString &helpText)
    {
        m_xml.writeStartElement(element);
        m_xml.writeAttribute(u"name"_s, name);
        for (const Argument &a : arguments) {
            m_xml.writeEmptyElement(u"arg"_s);
            m_xml.writeAttribute(u"name"_s, a.name);
            m_xml.writeAttribute(u"type"_s, a.type);
            if (element == u"method"_s)
                m_xml.writeAttribute(u"direction"_s, a.out ? u"out"_s : u"in"_s);
        }
        help(helpText);
        m_xml.writeEndElement();
    }

    void startInterface(const QString &name)
    {
        m_xml.writeStartElement(u"interface"_s);
        m_xml.writeAttribute(u"name"_s, name);
    }

    void endInterface() { m_xml.writeEndElement(); }

    void classInterface(const AutomationClass &cls)
    {
        startInterface(cls.name());
        help(cls.description());
        for (const AutomationMember &m : cls.members()) {
            if (m.kind == AutomationMember::Kind::Method) {
                QList<Argument> arguments;
                // A name without a matching type gets an empty type, since value(i) tolerates a
                // short list. The result follows as the last and only out argument: name Path of
                // type s with result signature i gives Path s in, then Result i out.
                for (qsizetype i = 0; i < m.argumentNames.size(); ++i)
                    arguments.append({m.argumentNames.at(i), m.argumentTypes.value(i)});
                if (!m.resultSignature.isEmpty())
                    arguments.append({u"Result"_s, m.resultSignature, true});
                method(m.name, arguments, m.help);
                continue;
            }
            m_xml.writeStartElement(u"property"_s);
            m_xml.writeAttribute(u"name"_s, m.name);
            m_xml.writeAttribute(u"type"_s, m.signature);
            // Both accessors give readwrite and a getter alone gives read; whatever has no getter
            // is described as write.
            m_xml.writeAttribute(u"access"_s, m.get && m.set ? u"readwrite"_s
                                              : m.get        ? u"read"_s
                                                             : u"write"_s);
            // A readable property is announced on every change of its value only when its
            // class says when its objects change their properties by themselves; otherwise only
            // the changes that clients' calls make are announced, which promises nothing. A
            // write-only property has no value to announce.
            annotation(u"org.freedesktop.DBus.Property.EmitsChangedSignal"_s,
                       m.get && cls.announcesOwnChanges() ? u"true"_s : u"false"_s);
            help(m.help);
            m_xml.writeEndElement();
        }
        endInterface();
    }

    // The flag is false for a path that holds no object, which then does not advertise Properties;
    // Introspectable and Peer are written either way.
    void standardInterfaces(bool properties)
    {
        if (properties) {
            startInterface(Automation::PropertiesInterface);
            method(u"Get"_s, {{u"interface_name"_s, u"s"_s},
                              {u"property_name"_s, u"s"_s},
                              {u"value"_s, u"v"_s, true}});
            method(u"GetAll"_s,
                   {{u"interface_name"_s, u"s"_s}, {u"properties"_s, u"a{sv}"_s, true}});
            method(u"Set"_s, {{u"interface_name"_s, u"s"_s},
                              {u"property_name"_s, u"s"_s},
                              {u"value"_s, u"v"_s}});
            signal(u"PropertiesChanged"_s, {{u"interface_name"_s, u"s"_s},
                                            {u"changed_properties"_s, u"a{sv}"_s},
                                            {u"invalidated_properties"_s, u"as"_s}});
            endInterface();
        }
        startInterface(u"org.freedesktop.DBus.Introspectable"_s);
        method(u"Introspect"_s, {{u"xml_data"_s, u"s"_s, true}});
        endInterface();
        startInterface(u"org.freedesktop.DBus.Peer"_s);
        method(u"Ping"_s, {});
        method(u"GetMachineId"_s, {{u"machine_uuid"_s, u"s"_s, true}});
        endInterface();
    }

private:
    QXmlStreamWriter m_xml;
};

} // namespace

QString introspectionXml(const IntrospectedNode &node)
{
    QString text;
    IntrospectionWriter writer(&text);
    QXmlStreamWriter &xml = writer.xml();
    xml.writeDTD(u"<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\""
                 "\n \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">"_s);
    xml.writeStartElement(u"node"_s);
    if (node.cls)
        writer.classInterface(*node.cls);
    // One element covers both roles, since a path may be a factory, an object or both. A path that
    // is neither, such as one that just leads to children, gets no automation interface.
    if (node.cls || node.factory) {
        writer.startInterface(Automation::Interface);
        if (node.factory)
            writer.method(u"CreateObject"_s, {{u"Object"_s, u"o"_s, true}},
                          u"Makes a new object of the class and returns its path."_s);
        if (node.cls)
            writer.method(u"Release"_s, {}, u"Drops the caller's hold on the object."_s);
        writer.endInterface();
    }
    writer.standardInterfaces(node.cls != nullptr);
    // A child is given by name alone, relative to this path; a client introspects the child's own
    // path for its contents.
    for (const QString &child : node.children) {
        xml.writeEmptyElement(u"node"_s);
        xml.writeAttribute(u"name"_s, child);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}
