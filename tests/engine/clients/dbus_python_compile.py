"""Compiles a wizard in the engine through dbus-python proxies, which build every call from
the object's introspection data, and prints what it read as JSON.

    dbus_python_compile.py TEXT
"""
import json
import sys

import dbus

ENGINE = "QuorvaneTesseloEngine.WizardClass"


def main():
    text = sys.argv[1]
    bus = dbus.SessionBus()
    factory = dbus.Interface(bus.get_object(ENGINE, "/"), "QuorvaneTesselo.Automation")
    path = factory.CreateObject()
    proxy = bus.get_object(ENGINE, path)
    props = dbus.Interface(proxy, "org.freedesktop.DBus.Properties")
    engine = dbus.Interface(proxy, ENGINE)
    for name, value in (("LeftDelimiter", "<"), ("RightDelimiter", ">"), ("Text", text),
                        ("Name", "Faulty"), ("UsageNotes", ""), ("CompileOnly", True)):
        props.Set(ENGINE, name, value)
    engine.Execute((proxy.bus_name, path))
    while props.Get(ENGINE, "Processing"):
        pass
    report = {name: props.Get(ENGINE, name)
              for name in ("ReturnCode", "Msg", "ErrorOffset", "ErrorLength")}
    factory_release = dbus.Interface(proxy, "QuorvaneTesselo.Automation")
    factory_release.Release()
    print(json.dumps({"ReturnCode": bool(report["ReturnCode"]), "Msg": str(report["Msg"]),
                      "ErrorOffset": int(report["ErrorOffset"]),
                      "ErrorLength": int(report["ErrorLength"])}))


if __name__ == "__main__":
    main()
