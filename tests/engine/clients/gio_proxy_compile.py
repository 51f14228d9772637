"""Compiles a wizard in the engine through a GLib GDBusProxy, which caches the object's
properties and keeps them current from PropertiesChanged; waits for the announcement that
Processing is False and prints the cached values as JSON.

    gio_proxy_compile.py TEXT
"""
import json
import sys

from gi.repository import Gio, GLib

ENGINE = "QuorvaneTesseloEngine.WizardClass"
PROPERTIES = "org.freedesktop.DBus.Properties"


def main():
    text = sys.argv[1]
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync(ENGINE, "/", "QuorvaneTesselo.Automation", "CreateObject", None,
                          GLib.VariantType.new("(o)"), Gio.DBusCallFlags.NONE, -1, None)
    path = reply.unpack()[0]
    proxy = Gio.DBusProxy.new_sync(bus, Gio.DBusProxyFlags.NONE, None, ENGINE, path, ENGINE,
                                   None)
    loop = GLib.MainLoop()
    ended = []

    def on_changed(_proxy, changed, _invalidated):
        values = changed.unpack()
        if values.get("Processing") is False:
            ended.append(True)
            loop.quit()

    proxy.connect("g-properties-changed", on_changed)
    before = {"ReturnCode": proxy.get_cached_property("ReturnCode").unpack(),
              "Msg": proxy.get_cached_property("Msg").unpack()}
    for name, value in (("LeftDelimiter", GLib.Variant("s", "<")),
                        ("RightDelimiter", GLib.Variant("s", ">")),
                        ("Text", GLib.Variant("s", text)), ("Name", GLib.Variant("s", "Faulty")),
                        ("UsageNotes", GLib.Variant("s", "")),
                        ("CompileOnly", GLib.Variant("b", True))):
        proxy.call_sync(PROPERTIES + ".Set", GLib.Variant("(ssv)", (ENGINE, name, value)),
                        Gio.DBusCallFlags.NONE, -1, None)
    proxy.call_sync("Execute", GLib.Variant("((so))", ((proxy.get_name_owner(), path),)),
                    Gio.DBusCallFlags.NONE, -1, None)
    if not ended:
        GLib.timeout_add(30000, loop.quit)
        loop.run()
    cached = {name: proxy.get_cached_property(name).unpack()
              for name in ("Processing", "ReturnCode", "Msg", "ErrorOffset", "ErrorLength")}
    proxy.call_sync("QuorvaneTesselo.Automation.Release", None, Gio.DBusCallFlags.NONE, -1, None)
    print(json.dumps({"ended": bool(ended), "before": before, "cached": cached}))


if __name__ == "__main__":
    main()
