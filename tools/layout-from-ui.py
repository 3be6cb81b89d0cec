#!/usr/bin/env python3
"""Turns a stored form (a Qt Designer .ui file) into C++ that builds it.

Usage: layout-from-ui.py FORM.ui OUTPUT.h

The output defines loadStoredLayout(Form &form): it creates every component
in its stored order, sets each stored property, names the label's buddy,
sets the tab order and binds each connection to the form's handler. It uses
only the platform layer's own classes, so every backend builds the same form
from the same file. A property or class that this script does not know
stops the build: nothing in the layout is ever dropped in silence.
"""
import sys
import xml.etree.ElementTree as ET

CONTROL_CLASSES = {"TImage", "TRadioButton", "TSpeedButton", "TEdit", "TLabel", "TXPManifest"}


def cpp_string(text):
    out = []
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 0x20 <= byte < 0x7F:
            out.append(ch)
        else:
            # An octal escape cannot swallow a following digit the way a hex one can.
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def value_of(prop):
    node = prop[0]
    tag = node.tag
    if tag == "rect":
        return tuple(int(node.find(k).text) for k in ("x", "y", "width", "height"))
    if tag == "number":
        return int(node.text)
    if tag == "bool":
        return {"true": "true", "false": "false"}[node.text]
    if tag in ("string", "cstring"):
        return node.text or ""
    if tag in ("enum", "set"):
        return node.text
    if tag == "font":
        return (node.find("family").text, int(node.find("pointsize").text))
    raise SystemExit("layout-from-ui: unknown value <%s> in property %s" % (tag, prop.get("name")))


def cpp_set(text):
    return " | ".join(part.strip() for part in text.split("|"))


def form_property(name, value):
    if name == "geometry":
        x, y, w, h = value
        if (x, y) != (0, 0):
            raise SystemExit("layout-from-ui: the form's place is stored as Left and Top")
        return "form.setClientSize(%d, %d);" % (w, h)
    if name == "windowTitle":
        return "form.setCaption(%s);" % cpp_string(value)
    if name in ("Left", "Top", "PixelsPerInch"):
        return "form.set%s(%d);" % (name, value)
    if name in ("BorderStyle", "Color"):
        return "form.set%s(%s);" % (name, value)
    if name == "radioGroupName":
        return "form.setRadioGroupName(%s);" % cpp_string(value)
    if name == "BorderIcons":
        return "form.setBorderIcons(%s);" % cpp_set(value)
    if name == "font":
        return "form.setFont(%s, %d);" % (cpp_string(value[0]), value[1])
    raise SystemExit("layout-from-ui: unknown form property %s" % name)


def control_property(cls, ref, name, value, deferred):
    if name == "geometry":
        return "%s->SetBounds(%d, %d, %d, %d);" % ((ref,) + value)
    if name == "accessibleName":
        return "%s->setAccessibleName(%s);" % (ref, cpp_string(value))
    if name in ("AutoSize", "Transparent") and cls in ("TImage", "TLabel"):
        return "%s->set%s(%s);" % (ref, name, value)
    if name == "Picture" and cls == "TImage":
        return "%s->setPicture(%s);" % (ref, cpp_string(value))
    if name == "text" and cls == "TEdit":
        return "%s->setText(%s);" % (ref, cpp_string(value))
    if name in ("text", "Caption") and cls in ("TSpeedButton", "TLabel"):
        return "%s->setCaption(%s);" % (ref, cpp_string(value))
    if name == "checked" and cls == "TRadioButton":
        return "%s->setChecked(%s);" % (ref, value)
    if name == "buddy" and cls == "TLabel":
        # The buddy may come later in the stored order.
        deferred.append("%s->setFocusControl(form.%s);" % (ref, value))
        return None
    if name == "alignment" and cls == "TLabel":
        # Designer writes a label's alignment out; top-left is the only one
        # a label of this layout has, and the one every backend draws.
        if set(cpp_set(value).split(" | ")) <= {"Qt::AlignLeading", "Qt::AlignLeft", "Qt::AlignTop"}:
            return None
    raise SystemExit("layout-from-ui: unknown property %s of %s" % (name, cls))


def parameter_list(signature):
    types = signature[signature.index("(") + 1 : signature.rindex(")")]
    types = [t.strip() for t in types.split(",") if t.strip()]
    return types


def main():
    ui, output = sys.argv[1], sys.argv[2]
    root = ET.parse(ui).getroot()
    form = root.find("widget")
    form_class = root.find("class").text
    lines = []
    for prop in form.findall("property"):
        lines.append(form_property(prop.get("name"), value_of(prop)))
    deferred = []
    for widget in form.findall("widget"):
        cls, name = widget.get("class"), widget.get("name")
        if cls not in CONTROL_CLASSES:
            raise SystemExit("layout-from-ui: unknown class %s" % cls)
        ref = "form.%s" % name
        lines.append("%s = form.CreateComponent<%s>(%s);" % (ref, cls, cpp_string(name)))
        for prop in widget.findall("property"):
            line = control_property(cls, ref, prop.get("name"), value_of(prop), deferred)
            if line:
                lines.append(line)
    lines += deferred
    tabstops = [t.text for t in root.findall("tabstops/tabstop")]
    if tabstops:
        lines.append("form.setTabOrder({%s});" % ", ".join("form.%s" % t for t in tabstops))
    form_name = form.get("name")
    for connection in root.findall("connections/connection"):
        sender = connection.find("sender").text
        signal = connection.find("signal").text
        receiver = connection.find("receiver").text
        slot = connection.find("slot").text
        if receiver != form_name:
            raise SystemExit("layout-from-ui: handlers belong to the form, not to %s" % receiver)
        types = parameter_list(signal)
        if types != parameter_list(slot):
            raise SystemExit("layout-from-ui: %s does not take what %s gives" % (slot, signal))
        params = ", ".join("%s a%d" % (t, i) for i, t in enumerate(types))
        args = ", ".join("a%d" % i for i in range(len(types)))
        event = signal[: signal.index("(")]
        target = "form" if sender == form_name else "(*form.%s)" % sender
        handler = slot[: slot.index("(")]
        lines.append("%s.%s = [&form](%s) { form.%s(%s); };" % (target, event, params, handler, args))
    with open(output, "w", encoding="utf-8") as out:
        out.write("// Made from %s at build time; edit the form, not this file.\n" % ui.split("/")[-1])
        out.write("#pragma once\n\n")
        out.write("inline void loadStoredLayout(%s &form)\n{\n" % form_class)
        for line in lines:
            out.write("    %s\n" % line)
        out.write("}\n")


main()
