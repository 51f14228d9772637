#include "addinhost.h"

#include "devenvobjects.h"

#include "automation/automationserver.h"
#include "core/appinit.h"
#include "core/messagebox.h"
#include "devenv/addinmenu.h"

#include <QDBusConnectionInterface>

using namespace Qt::StringLiterals;

AddInHost::AddInHost(DevEnvObjects &objects, QObject *parent)
    : QObject(parent)
    , m_objects(objects)
{
    connect(&objects, &DevEnvObjects::ownerGone, this,
            [this](const QString &owner, int) { gone(owner); });
}

AddInHost::~AddInHost() = default;

QStringList AddInHost::connectedAddIns() const
{
    QStringList names;
    for (const Loaded &loaded : m_loaded)
        names.append(loaded.className);
    return names;
}

void AddInHost::connectAll(const QStringList &classNames)
{
    for (const QString &className : classNames) {
        if (programEnding())
            break;
        Q_EMIT status(u"Loading "_s + className);
        QString error;
        if (!connectOne(className, error)) {
            ShowMessage(u"The add-in '%1' could not be loaded: %2"_s.arg(className, error));
        }
    }
    Q_EMIT status(QString());
}

bool AddInHost::connectOne(const QString &className, QString &errorText)
{
    const QDBusConnection bus = m_objects.server().connection();
    Loaded loaded{className, QString(), AutomationObject()};
    // An add-in that never makes its object is waited for no longer than one that never
    // connects.
    if (!AutomationObject::create(className, loaded.object, errorText, bus,
                                  AutomationObject::boundedCallTimeout())) {
        // One that is on the bus but did not answer in time may make no entries should it go
        // on.
        if (const QString owner = bus.interface()->serviceOwner(className).value();
            !owner.isEmpty()) {
            m_objects.watchOwner(owner);
            m_objects.letGo(owner);
        }
        return false;
    }
    loaded.owner = loaded.object.ref().service;
    if (!loaded.owner.startsWith(u':'))
        loaded.owner = bus.interface()->serviceOwner(loaded.owner).value();
    const AutomationObject addIn = AutomationObject::attach(loaded.object.ref(), className, bus,
                                                            AutomationObject::boundedCallTimeout());
    m_objects.watchOwner(loaded.owner);
    m_objects.readmit(loaded.owner);
    m_loaded.push_back(std::move(loaded));
    const QString owner = m_loaded.back().owner;
    m_connecting = owner;
    const bool connected = addIn.call(
        u"ConnectAddIn"_s, {QVariant::fromValue(m_objects.applicationRef())}, nullptr, errorText);
    m_connecting.clear();
    if (!connected && programEnding()) {
        // The environment is ending while the add-in connects: it stays among the loaded ones,
        // so that it is told to disconnect on the way out.
        return true;
    }
    if (!connected) {
        // What it made before it failed goes with it, and it makes nothing more here once it
        // goes on (its object is released below, so that its program may end).
        m_objects.letGo(owner);
        std::erase_if(m_loaded, [&](const Loaded &l) { return l.owner == owner; });
        return false;
    }
    return true;
}

void AddInHost::disconnectAll()
{
    std::vector<Loaded> loaded = std::exchange(m_loaded, {});
    if (loaded.empty())
        return;
    Q_EMIT status(u"Unloading the add-ins"_s);
    // Every add-in is told at once, and all of them are waited for together, within one bound:
    // add-ins that hang hold up the end no longer than one of them would.
    QList<QDBusPendingCall> calls;
    for (const Loaded &addIn : loaded)
        calls.append(AutomationObject::attach(addIn.object.ref(), addIn.className,
                                              m_objects.server().connection(),
                                              AutomationObject::boundedCallTimeout())
                         .startCall(u"DisconnectAddIn"_s, {QVariant::fromValue(qint16(0))}));
    waitForReplies(calls);
    for (qsizetype i = 0; i < calls.size(); ++i) {
        Loaded &addIn = loaded.at(size_t(i));
        // Entries an add-in left behind go with it, and one that did not answer makes no more.
        if (calls.at(i).isError())
            m_objects.letGo(addIn.owner);
        else
            m_objects.menu().removeOwnedBy(addIn.owner);
        addIn.object.release();
    }
    Q_EMIT status(QString());
}

void AddInHost::gone(const QString &owner)
{
    const auto it = std::find_if(m_loaded.begin(), m_loaded.end(),
                                 [&](const Loaded &l) { return l.owner == owner; });
    if (it == m_loaded.end() || owner == m_connecting)
        return;
    const QString className = it->className;
    m_loaded.erase(it);
    ShowMessage(u"The add-in '%1' has ended unexpectedly; its commands were taken from the "
                u"Add-Ins menu."_s.arg(className));
}
