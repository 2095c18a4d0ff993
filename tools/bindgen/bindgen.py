#!/usr/bin/env python3
"""The SDK bindings generator.

Reads one declarative table per SDK area (TOML, see tools/bindgen/README.md) and writes:
  - a C++ header per area: binding classes, enumerations, interfaces with their Proxy wrappers,
    callback interfaces with their proxies and delegates classes, and the area's type-registry rows;
  - the Java side the emulator serves: one bridge class per binding class (static methods named by
    the method keys, forwarding to the emulator's native objects), one proxy interface per callback
    interface, and the CallbackManager's addUnityProxy overloads.

Every method key is checked against the member's declared argument and result types; a key that
does not fit stops the build with the table, the member and the reason.

    bindgen.py --cpp-out DIR --java-out DIR TABLE...     write everything
    bindgen.py --list --cpp-out DIR --java-out DIR TABLE...   print the files it would write
    bindgen.py --write-exceptions --cpp-out DIR          the bridge core's Exceptions.h and .cpp

The exception taxonomy is a table of its own (sdk/bridge/exceptions/exceptions.toml, or
--exceptions PATH): the area tables may name its classes, and the bridge core's exception header
and registry rows are written from it.
"""
from __future__ import annotations

import argparse
import os
import re
import sys
import tomllib
from dataclasses import dataclass, field

PRIMITIVES = {"string", "bool", "int", "long", "double", "void", "date", "uri", "JsonObject", "JsonArray"}

# Java type names a key may use for each primitive (keys are not normalised: "Void", "Boolean").
KEY_NAMES = {
    "void": {"void", "Void"},
    "bool": {"boolean", "Boolean"},
    "int": {"int", "Integer"},
    "long": {"long", "Long"},
    "double": {"double", "Double"},
    "string": {"String"},
    "date": {"Date"},
    "uri": {"Uri"},
    "JsonObject": {"JSONObject"},
    "JsonArray": {"JSONArray"},
}
LIST_KEY_NAMES = {"ArrayList", "List", "Collection"}
SET_KEY_NAMES = {"Set", "Collection"}
MAP_KEY_NAMES = {"Map", "HashMap"}


class TableError(Exception):
    pass


# ---------------------------------------------------------------------------------------- types

@dataclass(frozen=True)
class Type:
    name: str                      # "string", "list", "map", "set" or a declared name
    args: tuple["Type", ...] = ()

    def __str__(self) -> str:
        return self.name + (f"<{','.join(map(str, self.args))}>" if self.args else "")


def parse_type(text: str) -> Type:
    text = text.strip()
    m = re.fullmatch(r"(\w+)\s*<(.*)>", text)
    if m:
        inner, depth, parts, cur = m.group(2), 0, [], ""
        for ch in inner:
            if ch == "<":
                depth += 1
            elif ch == ">":
                depth -= 1
            if ch == "," and depth == 0:
                parts.append(cur)
                cur = ""
            else:
                cur += ch
        parts.append(cur)
        return Type(m.group(1), tuple(parse_type(p) for p in parts))
    if not re.fullmatch(r"[\w.]+", text):
        raise TableError(f"bad type {text!r}")
    return Type(text)


@dataclass
class Param:
    type: Type
    name: str


@dataclass
class Member:
    line: str
    name: str                       # method name; "new" for constructors
    result: Type
    params: list[Param]
    key: str | None                 # None: no bridge call (returns the default)
    static: bool = False
    wrapped: bool = False
    sync: bool = False              # callbacks: delivered on the Java thread
    required: bool = False          # callbacks: a call missing one of its bridge objects is dropped
    batch: bool = False             # callbacks: the service may also deliver many calls in one (name + "Batch")

    @property
    def is_ctor(self) -> bool:
        return self.name == "new"


MEMBER_RE = re.compile(
    r"^(?P<mods>(?:(?:static|wrapped|sync|required|batch)\s+)*)(?:(?P<result>[\w.<>, ]+?)\s+)?(?P<name>\w+)\s*\((?P<params>[^)]*)\)"
    r"\s*(?:=\s*(?P<key>\S+))?\s*$")


MODIFIERS = ("static", "wrapped", "sync", "required", "batch")
MEMBER_FORM = "[MODIFIERS] RESULT name(TYPE param, ...) = key"


def member_label(line: str) -> str:
    """The member's name for a message about a row that may not parse: its name, or the row."""
    m = re.search(r"(\w+)\s*\(", line)
    return m.group(1) if m else repr(line.strip())


def parse_member(line: str, need_key: bool) -> Member:
    text = line.strip()
    if text.count("(") != 1 or text.count(")") != 1 or text.index("(") > text.index(")"):
        raise TableError(f"cannot read {text!r}: its parameters take one '(' and one ')' ({MEMBER_FORM})")
    m = MEMBER_RE.match(text)
    if not m:
        raise TableError(f"cannot read {text!r} ({MEMBER_FORM})")
    mods = m.group("mods").split()
    name = m.group("name")
    if m.group("result"):
        # Words before the result type that are no modifier: "statc bool isReady()".
        words = re.sub(r"<[^>]*>", "<>", m.group("result")).split()
        if len(words) > 1:
            raise TableError(f"unknown modifier {words[0]!r} in {text!r} (modifiers: {', '.join(MODIFIERS)})")
    result = parse_type(m.group("result")) if m.group("result") else Type("void")
    if name == "new" and m.group("result"):
        raise TableError(f"a constructor has no result type: {line!r}")
    params = []
    if m.group("params").strip():
        for p in split_params(m.group("params")):
            pm = re.fullmatch(r"\s*(.+?)\s+(\w+)\s*", p)
            if not pm:
                raise TableError(f"bad parameter {p.strip()!r} in {text!r} (expected TYPE name)")
            params.append(Param(parse_type(pm.group(1)), pm.group(2)))
    key = m.group("key")
    if need_key and key is None:
        raise TableError(f"member without a method key: {text!r}")
    if key == "none":
        key = None
    return Member(line.strip(), name, result, params, key, "static" in mods, "wrapped" in mods, "sync" in mods,
                  "required" in mods, "batch" in mods)


def split_params(text: str) -> list[str]:
    out, depth, cur = [], 0, ""
    for ch in text:
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        if ch == "," and depth == 0:
            out.append(cur)
            cur = ""
        else:
            cur += ch
    out.append(cur)
    return out


# ---------------------------------------------------------------------------------------- model

@dataclass
class Area:
    path: str
    area: str              # "", "takeover", "impl.ui": the lower-case part of native and bridge names
    namespace: str         # "Vantor.Takeover"
    header: str            # "sdk/takeover/Takeover.h"
    includes: list[str]
    enums: list["Enum"] = field(default_factory=list)
    classes: list["Class"] = field(default_factory=list)
    interfaces: list["Interface"] = field(default_factory=list)
    callbacks: list["Callback"] = field(default_factory=list)

    @property
    def cpp_ns(self) -> str:
        return "::".join(p.lower() for p in self.namespace.split("."))

    def native_prefix(self, area: str | None = None) -> str:
        a = self.area if area is None else area
        return "vantor.android." + (a + "." if a else "")

    def bridge_prefix(self, area: str | None = None) -> str:
        a = self.area if area is None else area
        return "vantor.bridge." + (a + "." if a else "")


@dataclass
class Enum:
    area: Area
    name: str              # "AgeRating" or "TakeoverResponse.State"
    members: list[tuple[str, int]]

    @property
    def cpp_name(self) -> str:
        return self.name.replace(".", "_")

    @property
    def key_name(self) -> str:
        return self.name.replace(".", "_")


@dataclass
class Class:
    area: Area
    name: str
    native: str
    bridge: str
    base: str | None
    members: list[Member]
    doc: str
    namespace: str = ""    # a managed namespace of its own (a sub-area such as "Vantor.Impl.Ui")
    implements: list[str] = field(default_factory=list)   # interfaces whose methods its members provide
    constants: list[tuple[str, str, str]] = field(default_factory=list)  # (type, name, value)
    abstract: bool = False  # registered, never built from an id (its kinds are)

    @property
    def is_static(self) -> bool:
        return all(m.static for m in self.members)


@dataclass
class Interface:
    area: Area
    name: str              # "IApp"
    native: str            # "vantor.android.App"
    bridge: str
    methods: list[Member]
    doc: str
    extends: list[str] = field(default_factory=list)

    @property
    def proxy_name(self) -> str:
        return self.name + "Proxy"


@dataclass
class Callback:
    area: Area
    name: str              # "ITakeoverCallback"
    native_proxy: str      # "vantor.bridge.takeover.TakeoverCallbackProxy"
    methods: list[Member]
    doc: str


class Model:
    def __init__(self, areas: list[Area], exception_table: "ExceptionTable | None" = None):
        self.areas = areas
        self.exception_table = exception_table or load_exceptions(EXCEPTIONS_TABLE)
        # One declaration per name, across the tables and the kinds of declaration.
        seen: dict[str, tuple[str, str]] = {}
        for a in areas:
            for kind, items in (("enum", a.enums), ("class", a.classes), ("interface", a.interfaces),
                                ("callback", a.callbacks)):
                for item in items:
                    if item.name in seen:
                        other_kind, other_path = seen[item.name]
                        raise TableError(f"{a.path}: {kind} {item.name}: already declared as {other_kind} "
                                         f"{item.name} in {other_path}")
                    seen[item.name] = (kind, a.path)
        self.enums = {e.name: e for a in areas for e in a.enums}
        self.classes = {c.name: c for a in areas for c in a.classes}
        self.interfaces = {i.name: i for a in areas for i in a.interfaces}
        self.callbacks = {c.name: c for a in areas for c in a.callbacks}
        # Types of the bridge core that tables may name.
        self.core_classes = {"CallbackContext": "vantor.android.CallbackContext"}
        self.exceptions = self.exception_table.namespaces()

    def kind(self, t: Type) -> str:
        n = t.name
        if n in PRIMITIVES:
            return n
        if n in ("list", "set", "map"):
            return n
        if n in self.enums:
            return "enum"
        if n in self.classes or n in self.core_classes:
            return "class"
        if n in self.interfaces:
            return "interface"
        if n in self.callbacks:
            return "callback"
        if n in self.exceptions:
            return "exception"
        raise TableError(f"unknown type {n!r}")

    def interface_methods(self, name: str) -> list[Member]:
        """The methods of an interface and of every interface it extends, each once, bases first."""
        out: list[Member] = []
        i = self.interfaces[name]
        for b in i.extends:
            for m in self.interface_methods(b):
                if all(o.name != m.name for o in out):
                    out.append(m)
        for m in i.methods:
            if all(o.name != m.name for o in out):
                out.append(m)
        return out

    def class_members(self, name: str) -> list[Member]:
        """A class's members and those it inherits from its binding bases."""
        c = self.classes[name]
        return c.members + (self.class_members(c.base) if c.base else [])

    def area_of(self, t: Type) -> Area | None:
        for d in (self.enums, self.classes, self.interfaces, self.callbacks):
            if t.name in d:
                return d[t.name].area
        return None


TABLE_FIELDS = {"area", "namespace", "header", "includes", "enum", "class", "interface", "callback", "template"}
ENTRY_FIELDS = {
    "class": ({"name"}, {"name", "area", "namespace", "native", "bridge", "base", "members", "command", "invokeAll",
                         "doc", "implements", "abstract", "constants", "templates"}),
    "interface": ({"name", "methods"}, {"name", "native", "bridge", "methods", "doc", "extends"}),
    "callback": ({"name", "methods"}, {"name", "proxy", "methods", "doc"}),
    "enum": ({"name", "members"}, {"name", "members"}),
    "template": ({"name", "members"}, {"name", "members"}),
}


def read_toml(path: str, fields: set[str]) -> dict:
    """A table file's TOML, with only the top-level fields given."""
    try:
        with open(path, "rb") as f:
            t = tomllib.load(f)
    except (OSError, tomllib.TOMLDecodeError) as e:
        raise TableError(f"{path}: {e}")
    for k in t:
        if k not in fields:
            raise TableError(f"{path}: unknown field {k!r}")
    return t


def read_table(path: str) -> dict:
    """A table's TOML, its fields checked: every entry named, no unknown or missing field."""
    t = read_toml(path, TABLE_FIELDS)
    for k in ("namespace", "header"):
        if k not in t:
            raise TableError(f"{path}: missing field {k!r}")
    for kind, (required, allowed) in ENTRY_FIELDS.items():
        entries = t.get(kind, [])
        if not isinstance(entries, list) or not all(isinstance(e, dict) for e in entries):
            raise TableError(f"{path}: {kind}: expected [[{kind}]] entries")
        for n, entry in enumerate(entries, 1):
            label = f"{kind} {entry['name']}" if isinstance(entry.get("name"), str) else f"{kind} #{n}"
            for k in sorted(required - entry.keys()):
                raise TableError(f"{path}: {label}: missing field {k!r}")
            pattern = r".+" if kind == "template" else r"\w+(\.\w+)?"
            if not isinstance(entry["name"], str) or not re.fullmatch(pattern, entry["name"]):
                raise TableError(f"{path}: {label}: bad name {entry['name']!r}")
            for k in entry:
                if k not in allowed:
                    raise TableError(f"{path}: {label}: unknown field {k!r}")
    return t


def table_templates(path: str, t: dict) -> dict[str, tuple[str, list[str]]]:
    """The table's member templates: name to (table, rows)."""
    return {tp["name"]: (path, list(tp["members"])) for tp in t.get("template", [])}


def load_tables(paths: list[str]) -> list[Area]:
    """Every table, with the member templates of all of them (a template is shared by the tables)."""
    tables = [(p, read_table(p)) for p in paths]
    templates: dict[str, tuple[str, list[str]]] = {}
    for path, t in tables:
        for name, (where, rows) in table_templates(path, t).items():
            if name in templates:
                raise TableError(f"{path}: template {name}: also declared in {templates[name][0]}")
            templates[name] = (where, rows)
    return [build_area(path, t, templates) for path, t in tables]


def load_area(path: str) -> Area:
    """One table on its own (its own templates only)."""
    t = read_table(path)
    return build_area(path, t, table_templates(path, t))


def members_of(path: str, owner: str, rows: list[str], need_key: bool, callback: bool = False) -> list[Member]:
    """The owner's member rows, each parsed; a row that cannot be read names the table, owner and member."""
    out = []
    for line in rows:
        if not isinstance(line, str):
            raise TableError(f"{path}: {owner}: a member row is text, not {line!r}")
        try:
            m = parse_member(line, need_key)
        except TableError as e:
            raise TableError(f"{path}: {owner}.{member_label(line)}: {e}") from None
        where = f"{path}: {owner}.{m.name}"
        if callback and (m.static or m.wrapped):
            raise TableError(f"{where}: 'static' and 'wrapped' are for class members, not callback methods")
        if not callback and (m.sync or m.required):
            raise TableError(f"{where}: 'sync' and 'required' are for callback methods, not class members")
        if not callback and m.batch:
            raise TableError(f"{where}: 'batch' is for callback methods, not class members")
        if m.batch and (m.sync or len(m.params) != 1 or m.params[0].type.name == "bool"):
            raise TableError(f"{where}: 'batch' is for an asynchronous callback method with one parameter that is not a bool")
        out.append(m)
    return out


def build_area(path: str, t: dict, templates: dict[str, tuple[str, list[str]]]) -> Area:
    area = Area(path, t.get("area", ""), t["namespace"], t["header"], t.get("includes", []))
    for e in t.get("enum", []):
        members = []
        for item in e["members"]:
            m = re.fullmatch(r"\s*(\w+)\s*=\s*(-?\d+)\s*", item) if isinstance(item, str) else None
            if not m:
                raise TableError(f"{path}: enum {e['name']}: bad member {item!r} (expected NAME = NUMBER)")
            if any(n == m.group(1) for n, _ in members):
                raise TableError(f"{path}: enum {e['name']}: member {m.group(1)} is named twice")
            members.append((m.group(1), int(m.group(2))))
        if not members:
            raise TableError(f"{path}: enum {e['name']}: no members")
        area.enums.append(Enum(area, e["name"], members))
    for c in t.get("class", []):
        name = c["name"]
        sub = c.get("area", area.area)
        rows = []
        for tname in c.get("templates", []):
            if tname not in templates:
                raise TableError(f"{path}: class {name}: unknown template {tname!r}")
            rows += [row.replace("{class}", name) for row in templates[tname][1]]
        members = members_of(path, name, rows + list(c.get("members", [])), True)
        if "command" in c:
            members = command_members(name, c["command"], c.get("invokeAll", True)) + members
        if not members:
            raise TableError(f"{path}: class {name}: no members (a binding class has at least one member, "
                             "a command or a template)")
        area.classes.append(Class(area, name, c.get("native", area.native_prefix(sub) + name),
                                  c.get("bridge", area.bridge_prefix(sub) + name + "Bridge"), c.get("base"),
                                  members, c.get("doc", ""), namespace=c.get("namespace", ""),
                                  implements=c.get("implements", []), abstract=c.get("abstract", False),
                                  constants=[parse_constant(path, name, k) for k in c.get("constants", [])]))
    for i in t.get("interface", []):
        name = i["name"]
        bare = name[1:]
        area.interfaces.append(Interface(area, name, i.get("native", area.native_prefix() + bare),
                                         i.get("bridge", area.bridge_prefix() + bare + "Bridge"),
                                         members_of(path, name, i["methods"], True), i.get("doc", ""),
                                         i.get("extends", [])))
    for cb in t.get("callback", []):
        name = cb["name"]
        area.callbacks.append(Callback(area, name, cb.get("proxy", area.bridge_prefix() + name[1:] + "Proxy"),
                                       members_of(path, name, cb["methods"], False, callback=True),
                                       cb.get("doc", "")))
    return area


# ---------------------------------------------------------------------------------------- exceptions

EXCEPTIONS_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sdk", "bridge", "exceptions",
                                "exceptions.toml")


@dataclass
class ExceptionClass:
    name: str
    base: str
    area: str             # "" for the root
    namespace: str        # "Vantor.Takeover"
    members: list[Member] = field(default_factory=list)

    @property
    def cpp_ns(self) -> str:
        return "::".join(p.lower() for p in self.namespace.split("."))

    @property
    def native(self) -> str:
        return "vantor.android." + (self.area + "." if self.area else "") + self.name

    @property
    def bridge(self) -> str:
        return "vantor.bridge." + (self.area + "." if self.area else "") + self.name + "Bridge"


class ExceptionTable:
    """The exception taxonomy's table: the classes in table order (a base before its kinds)."""

    def __init__(self, path: str, classes: list[ExceptionClass]):
        self.path = path
        self.classes = classes
        self.by_name = {e.name: e for e in classes}

    def namespaces(self) -> dict[str, str]:
        out = {"VantorException": "vantor"}
        out.update({e.name: e.cpp_ns for e in self.classes})
        return out


def load_exceptions(path: str) -> ExceptionTable:
    t = read_toml(path, {"area", "members"})
    classes: list[ExceptionClass] = []
    known = {"VantorException"}
    for n, a in enumerate(t.get("area", []), 1):
        for k in ("area", "namespace", "exceptions"):
            if k not in a:
                raise TableError(f"{path}: area #{n}: missing field {k!r}")
        for k in a:
            if k not in ("area", "namespace", "exceptions"):
                raise TableError(f"{path}: area {a['area'] or '(root)'}: unknown field {k!r}")
        for row in a["exceptions"]:
            m = re.fullmatch(r"\s*(\w+)\s*:\s*(\w+)\s*", row) if isinstance(row, str) else None
            if not m:
                raise TableError(f"{path}: area {a['area'] or '(root)'}: bad row {row!r} (expected \"Name : Base\")")
            name, base = m.groups()
            if name in known:
                raise TableError(f"{path}: {name}: declared twice")
            if base not in known:
                raise TableError(f"{path}: {name}: unknown base {base!r} (a base comes before the classes derived "
                                 "from it)")
            known.add(name)
            classes.append(ExceptionClass(name, base, a["area"], a["namespace"]))
    table = ExceptionTable(path, classes)
    for n, entry in enumerate(t.get("members", []), 1):
        name = entry.get("exception")
        if name not in table.by_name:
            raise TableError(f"{path}: members #{n}: unknown exception {name!r}")
        for k in entry:
            if k not in ("exception", "members"):
                raise TableError(f"{path}: members of {name}: unknown field {k!r}")
        table.by_name[name].members = members_of(path, name, entry.get("members", []), True)
        check_unique(path, name, table.by_name[name].members)
    return table


CONSTANT_TYPES = {"string": "std::string_view", "int": "int32_t", "long": "int64_t", "double": "double", "bool": "bool"}


def parse_constant(path: str, cls: str, text: str) -> tuple[str, str, str]:
    """'string SDK_VERSION = "5.7.0"': a class constant of a plain type; 'string Kind.Read = "read"' one of
    the nested group Kind."""
    m = re.fullmatch(r"\s*(\w+)\s+(\w+(?:\.\w+)?)\s*=\s*(.+?)\s*", text)
    if not m or m.group(1) not in CONSTANT_TYPES:
        raise TableError(f"{path}: class {cls}: bad constant {text!r} (expected TYPE NAME = VALUE, TYPE one of "
                         f"{', '.join(CONSTANT_TYPES)})")
    kind, name, value = m.groups()
    if kind == "string" and not re.fullmatch(r'"(?:[^"\\]|\\.)*"', value):
        raise TableError(f"{path}: class {cls}: constant {name}: expected a quoted string, got {value}")
    if kind == "bool" and value not in ("true", "false"):
        raise TableError(f"{path}: class {cls}: constant {name}: expected true or false, got {value}")
    if kind in ("int", "long", "double"):
        try:
            float(value) if kind == "double" else int(value)
        except ValueError:
            raise TableError(f"{path}: class {cls}: constant {name}: expected a {kind}, got {value}") from None
    return kind, name, value


def command_members(cls: str, callback: str, invoke_all: bool) -> list[Member]:
    """The standard members of a command (setCallback, context, validate, execute...)."""
    bare = callback[1:]
    lines = []
    if callback:
        lines += [f"{cls} setCallback({callback} callback) = setCallback___{cls}_{bare}",
                  f"{callback} getCallback() = getCallback___{bare}"]
    if invoke_all:
        lines += [f"{cls} setInvokeAllCallbacks(bool invokeAllCallbacks) = setInvokeAllCallbacks___{cls}_boolean",
                  "bool isInvokeAllCallbacks() = isInvokeAllCallbacks___boolean"]
    lines += [f"{cls} setCallbackContext(CallbackContext callbackContext) = setCallbackContext___{cls}_CallbackContext",
              "CallbackContext getCallbackContext() = getCallbackContext___CallbackContext",
              "wrapped void validate() = validate___void",
              "void execute() = execute___Void"]
    return [parse_member(line, True) for line in lines]


# ---------------------------------------------------------------------------------------- key check

def key_names(model: Model, t: Type, as_param: bool) -> set[str]:
    kind = model.kind(t)
    if kind in KEY_NAMES:
        return KEY_NAMES[kind]
    if kind == "enum":
        return {model.enums[t.name].key_name}
    if kind in ("class", "exception"):
        return {t.name}
    if kind == "interface" or kind == "callback":
        return {t.name[1:]}
    if kind == "list":
        # A list is written by its collection type, or (parameters and results alike) by its element.
        return LIST_KEY_NAMES | key_names(model, t.args[0], as_param)
    if kind == "set":
        return SET_KEY_NAMES
    if kind == "map":
        return MAP_KEY_NAMES
    raise TableError(f"no key name for {t}")


def check_key(model: Model, owner: str, m: Member) -> None:
    if m.key is None:
        return
    where = f"{owner}.{m.name}"
    head, sep, tail = m.key.partition("___")
    if not sep:
        raise TableError(f"{where}: key {m.key!r} has no '___'")
    if m.is_ctor:
        if head != owner:
            raise TableError(f"{where}: constructor key {m.key!r} must start with the class name {owner!r}")
        if not m.params:
            if tail != "void":
                raise TableError(f"{where}: a parameterless constructor's key is {owner}___void, not {m.key!r}")
            return
        if not tail.startswith("_"):
            raise TableError(f"{where}: a constructor with parameters has an empty result type ({owner}____...)")
        parts = tail[1:].split("_")
    else:
        if head != m.name:
            raise TableError(f"{where}: key {m.key!r} names method {head!r}")
        parts = tail.split("_")
    # Nested type names contain an underscore themselves: match greedily against the expected names.
    types = ([] if m.is_ctor else [(m.result, False)]) + [(p.type, True) for p in m.params]
    pos = 0
    for i, (t, as_param) in enumerate(types):
        names = key_names(model, t, as_param)
        found = None
        for take in range(len(parts) - pos, 0, -1):
            candidate = "_".join(parts[pos:pos + take])
            if candidate in names:
                found = take
                break
        what = "result" if (i == 0 and not m.is_ctor) else f"parameter {m.params[i - (0 if m.is_ctor else 1)].name}"
        if found is None:
            got = "_".join(parts[pos:]) or "(nothing)"
            raise TableError(f"{where}: key {m.key!r}: the {what} of type {t} is written {sorted(names)}, "
                             f"the key has {got!r}")
        pos += found
    if pos != len(parts):
        raise TableError(f"{where}: key {m.key!r} has more parameters than the member "
                         f"({'_'.join(parts[pos:])!r} left over)")


def check_unique(path: str, owner: str, members: list[Member], by_name: bool = False) -> None:
    """No member twice: the same name and parameter types (callbacks: the same name), or the same key."""
    signatures: dict[tuple, Member] = {}
    keys: dict[str, Member] = {}
    for m in members:
        sig = (m.name,) if by_name else (m.name, tuple(str(p.type) for p in m.params))
        if sig in signatures:
            raise TableError(f"{path}: {owner}.{m.name}: declared twice ({signatures[sig].line!r} and {m.line!r})")
        signatures[sig] = m
        if m.key is not None:
            if m.key in keys:
                raise TableError(f"{path}: {owner}.{m.name}: key {m.key!r} is also the key of {keys[m.key].line!r}")
            keys[m.key] = m


def validate(model: Model) -> None:
    for e in model.exception_table.classes:
        for m in e.members:
            try:
                check_member_types(model, e.name, m)
                check_key(model, e.name, m)
            except TableError as err:
                raise TableError(f"{model.exception_table.path}: {err}") from None
    for a in model.areas:
        for c in a.classes:
            chain, base = [c.name], c.base
            while base in model.classes:
                if base in chain:
                    raise TableError(f"{a.path}: class {c.name}: its bases go round "
                                     f"({' -> '.join(chain + [base])}): a class cannot be its own base")
                chain.append(base)
                base = model.classes[base].base
            check_unique(a.path, c.name, c.members)
        for i in a.interfaces:
            check_unique(a.path, i.name, i.methods)

            def visit(name: str, chain: list[str]) -> None:
                for b in model.interfaces[name].extends if name in model.interfaces else []:
                    if b in chain:
                        raise TableError(f"{a.path}: interface {i.name}: it extends itself "
                                         f"({' -> '.join(chain + [b])})")
                    visit(b, chain + [b])
            visit(i.name, [i.name])
        for cb in a.callbacks:
            check_unique(a.path, cb.name, cb.methods, by_name=True)
    for a in model.areas:
        for i in a.interfaces:
            for b in i.extends:
                if b not in model.interfaces:
                    raise TableError(f"{a.path}: interface {i.name}: unknown base interface {b!r}")
        for c in a.classes:
            if c.base and c.base not in model.classes:
                raise TableError(f"{a.path}: class {c.name}: unknown base {c.base!r}")
            for iname in c.implements:
                if iname not in model.interfaces:
                    raise TableError(f"{a.path}: class {c.name}: unknown interface {iname!r}")
                have = {m.name for m in model.class_members(c.name)}
                for m in model.interface_methods(iname):
                    if m.name not in have:
                        raise TableError(f"{a.path}: class {c.name}: no member {m.name} of interface {iname}")
            for m in c.members:
                wrap(a, lambda: check_member_types(model, c.name, m))
                wrap(a, lambda: check_key(model, c.name, m))
        for i in a.interfaces:
            for m in i.methods:
                wrap(a, lambda: check_member_types(model, i.name, m))
                wrap(a, lambda: check_key(model, i.name, m))
        for cb in a.callbacks:
            for m in cb.methods:
                if m.result.name != "void":
                    raise TableError(f"{a.path}: {cb.name}.{m.name}: callback methods return nothing")
                wrap(a, lambda: check_member_types(model, cb.name, m))


def wrap(area: Area, fn) -> None:
    try:
        fn()
    except TableError as e:
        raise TableError(f"{area.path}: {e}") from None


def check_member_types(model: Model, owner: str, m: Member) -> None:
    def visit(t: Type):
        model.kind(t)
        for a in t.args:
            visit(a)
        if t.name in ("list", "set") and len(t.args) != 1:
            raise TableError(f"{owner}.{m.name}: {t.name} takes one element type")
        if t.name == "map" and len(t.args) != 2:
            raise TableError(f"{owner}.{m.name}: map takes a key and a value type")
    try:
        visit(m.result)
        for p in m.params:
            visit(p.type)
    except TableError as e:
        raise TableError(f"{owner}.{m.name}: {e}") from None


# ---------------------------------------------------------------------------------------- C++

class Cpp:
    def __init__(self, model: Model, area: Area):
        self.model = model
        self.area = area

    def qual(self, name: str, a: Area | None) -> str:
        # Always qualified, the area's own types too: inside a binding class a bare name is looked up
        # in its bases first, and the bridge's bases declare names of their own (JsonOpaque::Identity).
        if a is None:
            return name
        return "::" + a.cpp_ns + "::" + name

    def type(self, t: Type) -> str:
        k = self.model.kind(t)
        simple = {"string": "std::string", "bool": "bool", "int": "int32_t", "long": "int64_t", "double": "double",
                  "void": "void", "date": "::vantor::DateTime", "uri": "::vantor::Uri",
                  "JsonObject": "::vantor::JsonObject", "JsonArray": "::vantor::JsonArray"}
        if k in simple:
            return simple[k]
        if k == "list":
            return f"std::vector<{self.type(t.args[0])}>"
        if k == "set":
            return f"std::set<{self.type(t.args[0])}>"
        if k == "map":
            return f"std::map<{self.type(t.args[0])}, {self.type(t.args[1])}>"
        if k == "enum":
            return self.qual(self.model.enums[t.name].cpp_name, self.model.area_of(t))
        if k in ("class", "interface", "callback"):
            if t.name in self.model.core_classes:
                return f"std::shared_ptr<::vantor::{t.name}>"
            return f"std::shared_ptr<{self.qual(t.name, self.model.area_of(t))}>"
        if k == "exception":
            return f"std::shared_ptr<::{self.model.exceptions[t.name]}::{t.name}>"
        raise TableError(f"no C++ type for {t}")

    def param(self, p: Param) -> str:
        ct = self.type(p.type)
        if self.model.kind(p.type) in ("bool", "int", "long", "double", "enum"):
            return f"{ct} {p.name}"
        return f"const {ct}& {p.name}"

    def call_result(self, m: Member) -> str:
        r = self.type(m.result)
        return f"::vantor::bridge::Wrapped<{r}>" if m.wrapped else r

    def decl(self, m: Member, virtual: str = "", suffix: str = "") -> str:
        params = ", ".join(self.param(p) for p in m.params)
        static = "static " if m.static else ""
        const = "" if m.static else " const"
        return f"{virtual}{static}{self.type(m.result)} {m.name}({params}){const}{suffix};"

    def definition(self, owner: str, bridge_const: str, m: Member) -> str:
        params = ", ".join(self.param(p) for p in m.params)
        args = "".join(", " + p.name for p in m.params)
        const = "" if m.static else " const"
        r = self.type(m.result)
        head = f"{r} {owner}::{m.name}({params}){const} {{"
        if m.key is None:
            return f"{head} return {{}}; }}"
        ident = "" if m.static else ", GetObjectId()"
        call = f"::vantor::bridge::CallBridge<{self.call_result(m)}>({bridge_const}, \"{m.key}\"{ident}{args})"
        ret = "" if m.result.name == "void" else "return "
        return f"{head}\n    {ret}{call};\n}}"

    def ctor_definition(self, cls: Class, m: Member) -> str:
        params = ", ".join(self.param(p) for p in m.params)
        args = "".join(", " + p.name for p in m.params)
        base = self.base_of(cls)
        r = "::vantor::bridge::Wrapped<int64_t>" if m.wrapped else "int64_t"
        return (f"{cls.name}::{cls.name}({params}) : {base}(::vantor::bridge::ObjectId(0)) {{\n"
                f"    Init(::vantor::bridge::CallBridge<{r}>(_bridgeClassName, \"{m.key}\"{args}));\n}}")

    def base_of(self, cls: Class) -> str:
        if cls.base:
            return self.qual(cls.base, self.model.classes[cls.base].area)
        return "::vantor::bridge::BridgeObject"

    def generate(self, root: str) -> tuple[str, str]:
        """The area's header (declarations) and source (definitions, proxies, registration)."""
        a = self.area
        table_rel = os.path.relpath(a.path, root)
        stamp = f"// Generated by tools/bindgen/bindgen.py from {table_rel}. Do not edit: change the table."
        exceptions_rel = os.path.relpath(self.model.exception_table.path, root)
        out = [stamp, "#pragma once", "#include <cstdint>", "#include <map>", "#include <memory>", "#include <set>",
               "#include <string>", "#include <string_view>", "#include <vector>", "",
               '#include "sdk/bridge/binding/Binding.h"', '#include "sdk/bridge/binding/CallbackContext.h"',
               '#include "sdk/bridge/callback/CallbackTrio.h"',
               f"// Generated by tools/bindgen/bindgen.py --write-exceptions from {exceptions_rel}.",
               '#include "sdk/bridge/exceptions/Exceptions.h"']
        headers = {other.header: other for other in self.model.areas}
        for inc in a.includes:
            if inc in headers:
                out.append(f"// Generated by tools/bindgen/bindgen.py from {os.path.relpath(headers[inc].path, root)}.")
            out.append(f'#include "{inc}"')
        out += ["", f"namespace {a.cpp_ns} {{", ""]
        for c in a.classes:
            out.append(f"class {c.name};")
        for i in a.interfaces:
            out += [f"class {i.name};", f"class {i.proxy_name};"]
        for cb in a.callbacks:
            out.append(f"struct {cb.name};")
        out.append("")
        for e in a.enums:
            body = ", ".join(f"{n} = {v}" for n, v in e.members)
            out.append(f"enum class {e.cpp_name} : int32_t {{ {body} }};")
        out.append("")
        for i in a.interfaces:
            out += self.interface(i)
        for c in a.classes:
            out += self.klass(c)
        for cb in a.callbacks:
            out += self.callback_interface(cb)
        out += ["// The area's type-registry rows and callback proxies, registered wherever this header is used",
                "// (the reference pulls the definitions in, also from a static library).",
                "bool RegisterBindings();", "inline const bool kBindingsRegistered = RegisterBindings();", "",
                f"}}  // namespace {a.cpp_ns}", ""]
        for c in a.classes:
            if c.namespace:
                sub = "::".join(p.lower() for p in c.namespace.split("."))
                out += [f"namespace {sub} {{", f"using ::{a.cpp_ns}::{c.name};", "}", ""]
        for e in a.enums:
            q = f"::{a.cpp_ns}::{e.cpp_name}"
            names = ", ".join(f'{{"{n}", {v}}}' for n, v in e.members)
            out += [f"template <>", f"struct vantor::bridge::EnumMembers<{q}> {{",
                    f"    static constexpr EnumMember kMembers[] = {{{names}}};", "};", ""]
        header = "\n".join(out)

        src = [stamp, f'#include "{a.header}"', "", f"namespace {a.cpp_ns} {{", ""]
        for i in a.interfaces:
            for m in self.model.interface_methods(i.name):
                src += [self.definition(i.proxy_name, "_bridgeClassName", m), ""]
        for c in a.classes:
            for m in c.members:
                src += [self.ctor_definition(c, m) if m.is_ctor else self.definition(c.name, "_bridgeClassName", m), ""]
        src += ["namespace {", ""]
        for cb in a.callbacks:
            src += self.callback_proxy(cb)
        src += ["}  // namespace", ""]
        # Static-only and abstract classes are known by name but never built from an id.
        rows = [f"        {{{c.name}::kManagedName, {c.name}::kNativeClass, false, nullptr, nullptr}},"
                if c.abstract or c.is_static else
                f"        {{{c.name}::kManagedName, {c.name}::kNativeClass, false,\n"
                f"         [](::vantor::bridge::ObjectId id) -> std::shared_ptr<::vantor::bridge::IBridgeObject> "
                f"{{ return std::make_shared<{c.name}>(id); }}, nullptr}},"
                for c in a.classes]
        rows += [f"        {{{i.proxy_name}::kManagedName, {i.proxy_name}::kNativeClass, false,\n"
                 f"         [](::vantor::bridge::ObjectId id) -> std::shared_ptr<::vantor::bridge::IBridgeObject> "
                 f"{{ return std::make_shared<{i.proxy_name}>(id); }}, nullptr}},"
                 for i in a.interfaces]
        src += ["bool RegisterBindings() {", "    static const bool registered = [] {"]
        if rows:
            src += ["        static const ::vantor::bridge::BridgeTypeInfo table[] = {"] + ["    " + r for r in rows]
            src += ["        };", "        ::vantor::bridge::TypeRegistry::AddTable(table);"]
        for cb in a.callbacks:
            src.append(f"        ::vantor::bridge::RegisterCallbackProxy<{cb.name}, {cb.name}Proxy>();")
        src += ["        return true;", "    }();", "    return registered;", "}", "",
                f"}}  // namespace {a.cpp_ns}", ""]
        return header, "\n".join(src)

    def managed(self, name: str, namespace: str = "") -> str:
        return f"{namespace or self.area.namespace}.{name}"

    def interface(self, i: Interface) -> list[str]:
        bases = ", ".join(f"public virtual {self.qual(b, self.model.interfaces[b].area)}" for b in i.extends)
        out = [f"// {i.doc}" if i.doc else f"// The native interface {i.native}.",
               f"class {i.name}{' : ' + bases if bases else ''} {{", "public:",
               f'    static constexpr std::string_view kManagedName = "{self.managed(i.name)}";',
               "    static constexpr bool kIsInterface = true;", f"    virtual ~{i.name}() = default;"]
        out += ["    " + self.decl(m, "virtual ", " = 0") for m in i.methods]
        out += ["};", "",
                f"// Wraps native objects of {i.name} whose own class has no binding.",
                f"class {i.proxy_name} final : public ::vantor::bridge::BridgeObject, public {i.name} {{", "public:",
                f'    static constexpr std::string_view kManagedName = "{self.managed(i.proxy_name)}";',
                f'    static constexpr std::string_view kNativeClass = "{i.native}";',
                f'    static constexpr std::string_view _bridgeClassName = "{i.bridge}";',
                f"    explicit {i.proxy_name}(::vantor::bridge::ObjectId objectId) : BridgeObject(objectId) {{}}",
                "    std::string_view GetManagedTypeName() const override { return kManagedName; }"]
        out += ["    " + self.decl(m, "", " override") for m in self.model.interface_methods(i.name)]
        out += ["};", ""]
        return out

    @staticmethod
    def constants(c: Class) -> list[str]:
        """The class's constants; those named Group.NAME in a nested struct Group, in table order."""
        order: list[str] = []                 # plain constants' lines and group names, as they come
        groups: dict[str, list[str]] = {}
        for k, n, v in c.constants:
            group, _, name = n.rpartition(".")
            line = f"static constexpr {CONSTANT_TYPES[k]} {name} = {v};"
            if not group:
                order.append(line)
                continue
            if group not in groups:
                groups[group] = []
                order.append(group)
            groups[group].append(line)
        out = []
        for entry in order:
            if entry in groups:
                out += [f"    struct {entry} {{"] + [f"        {line}" for line in groups[entry]] + ["    };"]
            else:
                out.append("    " + entry)
        return out

    def klass(self, c: Class) -> list[str]:
        doc = [f"// {line}" for line in c.doc.strip().splitlines()] if c.doc else []
        nested = [e for e in self.area.enums if e.name.startswith(c.name + ".")]
        if c.is_static:
            out = doc + [f"class {c.name} {{", "public:", f"    {c.name}() = delete;",
                         f'    static constexpr std::string_view kManagedName = "{self.managed(c.name, c.namespace)}";',
                         f'    static constexpr std::string_view kNativeClass = "{c.native}";',
                         f'    static constexpr std::string_view _bridgeClassName = "{c.bridge}";']
            out += self.constants(c)
            out += ["    " + self.decl(m) for m in c.members]
            return out + ["};", ""]
        final = "" if c.abstract or any(o.base == c.name for o in self.model.classes.values()) else " final"
        base = self.base_of(c)
        ifaces = "".join(f", public virtual {self.qual(n, self.model.interfaces[n].area)}" for n in c.implements)
        overrides = {m.name for n in c.implements for m in self.model.interface_methods(n)}
        out = doc + [f"class {c.name}{final} : public {base}{ifaces} {{", "public:"]
        for e in nested:
            out.append(f"    using {e.name.split('.', 1)[1]} = {e.cpp_name};")
        out += [f'    static constexpr std::string_view kManagedName = "{self.managed(c.name, c.namespace)}";',
                f'    static constexpr std::string_view kNativeClass = "{c.native}";',
                f'    static constexpr std::string_view _bridgeClassName = "{c.bridge}";',
                f"    explicit {c.name}(::vantor::bridge::ObjectId objectId) : {base}(objectId) {{}}"]
        out += self.constants(c)
        for m in c.members:
            if m.is_ctor:
                params = ", ".join(self.param(p) for p in m.params)
                explicit = "explicit " if len(m.params) == 1 else ""
                out.append(f"    {explicit}{c.name}({params});")
        out.append("    std::string_view GetManagedTypeName() const override { return kManagedName; }")
        out += ["    " + self.decl(m, "", " override" if m.name in overrides else "") for m in c.members if not m.is_ctor]
        # Interface methods a binding base provides: forwarded, so the interface sees them.
        for m in self.model.class_members(c.base) if c.base else []:
            if m.name in overrides and all(o.name != m.name for o in c.members):
                params = ", ".join(self.param(p) for p in m.params)
                args = ", ".join(p.name for p in m.params)
                out.append(f"    {self.type(m.result)} {m.name}({params}) const override {{ return {base}::{m.name}({args}); }}")
        return out + ["};", ""]

    def callback_interface(self, cb: Callback) -> list[str]:
        name = cb.name
        out = [f"// {cb.doc}" if cb.doc else f"// Callback interface {name}.",
               f"struct {name} : virtual ::vantor::ICallback {{"]
        for m in cb.methods:
            params = ", ".join(f"{self.type(p.type)} {p.name}" for p in m.params)
            out.append(f"    virtual void {m.name}({params}) = 0;")
        out += ["};", ""]
        out += [f"// {name} for code that prefers functions: each method calls its delegate when set.",
                f"class {name}Delegates : public {name} {{", "public:"]
        for m in cb.methods:
            types = ", ".join(self.type(p.type) for p in m.params)
            out.append(f"    using {m.name}Delegate = ::vantor::bridge::CallbackDelegate<{types}>;")
        ctor_params = ", ".join(f"{m.name}Delegate {m.name} = {{}}" for m in cb.methods)
        inits = ", ".join(f"m_{m.name}Delegate(std::move({m.name}))" for m in cb.methods)
        out.append(f"    explicit {name}Delegates({ctor_params}) : {inits} {{}}")
        for m in cb.methods:
            params = ", ".join(f"{self.type(p.type)} {p.name}" for p in m.params)
            args = ", ".join(f"std::move({p.name})" for p in m.params)
            out.append(f"    void {m.name}({params}) override {{ m_{m.name}Delegate({args}); }}")
        for m in cb.methods:
            out.append(f"    {m.name}Delegate m_{m.name}Delegate;")
        return out + ["};", ""]

    def callback_proxy(self, cb: Callback) -> list[str]:
        name = cb.name
        out = [f"class {name}Proxy final : public ::vantor::bridge::GeneratedCallbackProxy<{name}Proxy, {name}> {{",
               "public:", f'    static constexpr std::string_view kInterfaceName = "{name}";',
               f'    static constexpr std::string_view kProxyName = "{name}Proxy";',
               f'    static constexpr std::string_view sNativeClassName = "{cb.native_proxy}";',
               "    static constexpr auto kMethods = std::make_tuple("]
        rows = []
        for m in cb.methods:
            sync = ", ::vantor::bridge::Delivery::Synchronous" if m.sync else ""
            names = ", ".join(p.name for p in m.params)
            required = ".ObjectsRequired()" if m.required else ""
            rows.append(f'        ::vantor::bridge::ProxyMethod("{m.name}", &{name}::{m.name}{sync})'
                        f'.Params("{names}"){required}')
            if m.batch:
                rows.append(f'        ::vantor::bridge::ProxyMethod("{m.name}Batch", &{name}::{m.name})'
                            f'.Params("{names}"){required}.Batch()')
        out += [",\n".join(rows) + ");", "};", ""]
        return out


# ---------------------------------------------------------------------------------------- Java

JAVA_HEADER = "// Generated by tools/bindgen/bindgen.py from {table}. Do not edit: change the table.\n"


class Java:
    """Bridge classes: static methods named by the keys, forwarding to the emulator's native objects."""

    def __init__(self, model: Model):
        self.model = model

    def jni_type(self, t: Type) -> str:
        k = self.model.kind(t)
        return {"void": "void", "bool": "boolean", "int": "int", "long": "long", "double": "double", "enum": "int",
                "date": "long", "callback": "int"}.get(k, "String")

    def native_class(self, t: Type) -> str:
        k = self.model.kind(t)
        if k == "class":
            if t.name in self.model.core_classes:
                return self.model.core_classes[t.name]
            return self.model.classes[t.name].native
        if k == "interface":
            return self.model.interfaces[t.name].native
        return "java.lang.Throwable"

    def arg(self, t: Type, name: str) -> str:
        """The native object's argument from what the bridge method received."""
        k = self.model.kind(t)
        if k in ("string", "bool", "int", "long", "double", "enum", "callback", "uri"):
            return name
        if k == "date":
            return f"Codec.date({name})"
        if k == "JsonObject":
            return f"Codec.object({name})"
        if k == "JsonArray":
            return f"Codec.array({name})"
        if k == "map":
            return f"Codec.pairs({name})"
        if k in ("list", "set"):
            el = t.args[0]
            if self.model.kind(el) == "string":
                return f"Codec.strings({name})"
            return f"Codec.list({name})"
        if k in ("class", "interface"):
            return f"Codec.ref({name}, {self.native_class(t)}.class)"
        if k == "exception":
            return f"Codec.value({name})"
        raise TableError(f"no Java argument for {t}")

    def result(self, t: Type, expr: str) -> str:
        k = self.model.kind(t)
        if k in ("string", "bool", "int", "long", "double", "enum", "callback"):
            return expr
        if k == "uri":
            return f"Codec.uri({expr})"
        if k == "date":
            return f"Codec.ticks({expr})"
        if k in ("JsonObject", "JsonArray"):
            return f"Codec.write({expr})"
        if k == "map":
            return f"Codec.pairsValue({expr})"
        return f"Codec.valueJson({expr})"

    @staticmethod
    def wrapped(key: str, jparams: list[str], body: str) -> str:
        """A wrapped call: every failure on the way (an SDK exception, an unknown or foreign object id, a
        null, any runtime failure) comes back as the failure envelope, never as a Java exception, which
        the managed side could not tell from an empty reply."""
        return (f"    public static String {key}({', '.join(jparams)}) {{\n"
                f"        try {{\n            {body}\n"
                f"        }} catch (Throwable e) {{\n            return Codec.exception(e);\n        }}\n    }}")

    def method(self, owner_native: str, m: Member, instance: bool) -> str:
        jparams = (["long id"] if instance else []) + [f"{self.jni_type(p.type)} {p.name}" for p in m.params]
        args = ", ".join(self.arg(p.type, p.name) for p in m.params)
        if m.is_ctor:
            jr = "String" if m.wrapped else "long"
            body = f"ObjectManager.export(new {owner_native}({args}))"
            if m.wrapped:
                return self.wrapped(m.key, jparams, f"return Codec.valueRaw(Long.toString({body}));")
            return f"    public static {jr} {m.key}({', '.join(jparams)}) {{\n        return {body};\n    }}"
        target = "of(id)" if instance else owner_native
        call = f"{target}.{m.name}({args})"
        if m.wrapped:
            pre = f"{call};\n            " if m.result.name == "void" else ""
            val = 'Codec.valueRaw("null")' if m.result.name == "void" else f"Codec.valueJson({call})"
            return self.wrapped(m.key, jparams, f"{pre}return {val};")
        jr = self.jni_type(m.result)
        if m.result.name == "void":
            return f"    public static void {m.key}({', '.join(jparams)}) {{\n        {call};\n    }}"
        return f"    public static {jr} {m.key}({', '.join(jparams)}) {{\n        return {self.result(m.result, call)};\n    }}"

    def bridge_class(self, table: str, bridge: str, native: str, members: list[Member], static_only: bool) -> str:
        pkg, _, simple = bridge.rpartition(".")
        out = [JAVA_HEADER.format(table=table), f"package {pkg};", "",
               "import vantor.bridgehelper.Codec;",
               "import vantor.bridgehelper.ObjectManager;", "",
               f"public final class {simple} {{", f"    private {simple}() {{}}", ""]
        if not static_only:
            out += [f"    private static {native} of(long id) {{",
                    f"        return ObjectManager.get(id, {native}.class);", "    }", ""]
        for m in members:
            if m.key is None:
                continue
            out += [self.method(native, m, not (m.static or m.is_ctor)), ""]
        out.append("}")
        return "\n".join(out) + "\n"

    def proxy_interface(self, table: str, cb: Callback) -> str:
        pkg, _, simple = cb.native_proxy.rpartition(".")
        out = [JAVA_HEADER.format(table=table), f"package {pkg};", "",
               f"/** The managed side's {cb.name} proxy: callback type, callback id, then the parameters. */",
               f"public final class {simple} {{",
               f'    public static final String NATIVE_CLASS_NAME = "{cb.native_proxy}";', "",
               f"    private {simple}() {{}}", "", "    public interface UnityProxy {"]
        for m in cb.methods:
            ps = ", ".join(["int callbackType", "int callbackId"] +
                           [f"{'boolean' if p.type.name == 'bool' else 'String'} {p.name}" for p in m.params])
            out.append(f"        void {m.name}({ps});")
            if m.batch:
                # Many calls in one: a JSON list with one element per call, delivered in its order.
                out.append(f"        void {m.name}Batch(int callbackType, int callbackId, String {m.params[0].name}List);")
        out += ["    }", "}"]
        return "\n".join(out) + "\n"

    def callback_manager(self, tables: str) -> str:
        out = [JAVA_HEADER.format(table=tables), "package vantor.bridgehelper;", "",
               "/**", " * The managed side's callback proxies: one addUnityProxy overload per proxy interface, since the",
               " * managed side looks the method up by the interface its proxy implements. The bookkeeping is",
               " * CallbackRegistry's.", " */", "@SuppressWarnings(\"overloads\")  // one per interface, found by JNI descriptor, never by a lambda", "public final class CallbackManager {", "    private CallbackManager() {}", ""]
        for cb in self.model.callbacks.values():
            out += [f"    public static void addUnityProxy(String nativeClassName, {cb.native_proxy}.UnityProxy proxy) {{",
                    "        CallbackRegistry.add(nativeClassName, proxy);", "    }", ""]
        out += ["    public static void retainCallback(String nativeClassName) {",
                "        CallbackRegistry.retain(nativeClassName);", "    }", "",
                "    public static void releaseCallback(String nativeClassName) {",
                "        CallbackRegistry.release(nativeClassName);", "    }", "}"]
        return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------------------- driver

def exception_outputs(model: "Model", cpp_out: str, root: str) -> dict[str, str]:
    """The bridge core's Exceptions.h and Exceptions.cpp, from the exception table."""
    table = model.exception_table
    rel = os.path.relpath(table.path, root)
    stamp = f"// Generated by tools/bindgen/bindgen.py from {rel}. Do not edit: change the table."
    ns_of = table.namespaces()
    cpp = Cpp(model, None)

    def qual(name: str) -> str:
        return "::" + ns_of[name] + "::" + name

    h = [stamp, "#pragma once",
         "// The SDK's exception taxonomy: one class per native exception class, each registered in the type",
         "// registry under its native class name (ExceptionTypeTable()), so that the name arriving over the",
         "// bridge selects the class.",
         "#include <string>", "#include <string_view>", "", '#include "sdk/bridge/exceptions/BridgeException.h"', ""]
    groups: list[tuple[str, list[ExceptionClass]]] = []
    for e in table.classes:
        if not groups or groups[-1][0] != e.cpp_ns:
            groups.append((e.cpp_ns, []))
        groups[-1][1].append(e)
    for ns, classes in groups:
        h += [f"namespace {ns} {{", ""]
        for e in classes:
            h += [f"class {e.name} : public {qual(e.base)} {{",
                  f'    VANTOR_BRIDGE_EXCEPTION_BODY({e.name}, {qual(e.base)}, "{e.namespace}.{e.name}", "{e.native}")']
            if e.members:
                h += ["public:", f'    static constexpr std::string_view _bridgeClassName = "{e.bridge}";']
                h += ["    " + cpp.decl(m) for m in e.members]
            h += ["};", ""]
        h += [f"}}  // namespace {ns}", ""]

    src = [stamp, '#include "sdk/bridge/exceptions/Exceptions.h"', "", "#include <memory>", "#include <span>", "",
           '#include "sdk/bridge/binding/Binding.h"', '#include "sdk/bridge/object/TypeRegistry.h"', ""]
    for e in table.classes:
        if e.members:
            src += [f"namespace {e.cpp_ns} {{", ""]
            for m in e.members:
                src += [cpp.definition(e.name, "_bridgeClassName", m), ""]
            src += [f"}}  // namespace {e.cpp_ns}", ""]
    src += ["namespace vantor::bridge {", "", "namespace {", "",
            "template <class E>", "std::shared_ptr<IBridgeObject> FromId(ObjectId id) {",
            "    return std::make_shared<E>(id);", "}", "template <class E>",
            "std::shared_ptr<BridgeException> FromMessage(const std::string& message) {",
            "    return std::make_shared<E>(message);", "}", "template <class E>", "constexpr BridgeTypeInfo Entry() {",
            "    return BridgeTypeInfo{E::kManagedName, E::kNativeClass, false, &FromId<E>, &FromMessage<E>};", "}", "",
            "const BridgeTypeInfo kExceptionTypes[] = {", "    Entry<::vantor::VantorException>(),"]
    src += [f"    Entry<{qual(e.name)}>()," for e in table.classes]
    src += ["};", "", "}  // namespace", "",
            "std::span<const BridgeTypeInfo> ExceptionTypeTable() { return kExceptionTypes; }", "",
            "}  // namespace vantor::bridge", ""]
    bridge = os.path.join(cpp_out, "sdk", "bridge")
    return {os.path.join(bridge, "exceptions", "Exceptions.h"): "\n".join(h),
            os.path.join(bridge, "binding", "Exceptions.cpp"): "\n".join(src)}


def outputs(model: Model, cpp_out: str, java_out: str, root: str) -> dict[str, str]:
    """Every file to write, by path, with its text."""
    files: dict[str, str] = {}
    java = Java(model)
    for a in model.areas:
        rel = os.path.relpath(a.path, root)
        header, source = Cpp(model, a).generate(root)
        files[os.path.join(cpp_out, a.header)] = header
        files[os.path.join(cpp_out, os.path.splitext(a.header)[0] + ".cpp")] = source
        for c in a.classes:
            path = os.path.join(java_out, *c.bridge.split(".")) + ".java"
            files[path] = java.bridge_class(rel, c.bridge, c.native, c.members, c.is_static)
        for i in a.interfaces:
            path = os.path.join(java_out, *i.bridge.split(".")) + ".java"
            files[path] = java.bridge_class(rel, i.bridge, i.native, model.interface_methods(i.name), False)
        for cb in a.callbacks:
            path = os.path.join(java_out, *cb.native_proxy.split(".")) + ".java"
            files[path] = java.proxy_interface(rel, cb)
    # Exceptions with bridge methods of their own have a bridge class like any binding class.
    exceptions_rel = os.path.relpath(model.exception_table.path, root)
    for e in model.exception_table.classes:
        if e.members:
            path = os.path.join(java_out, *e.bridge.split(".")) + ".java"
            files[path] = java.bridge_class(exceptions_rel, e.bridge, e.native, e.members, False)
    tables = ", ".join(os.path.relpath(a.path, root) for a in model.areas)
    files[os.path.join(java_out, "vantor", "bridgehelper", "CallbackManager.java")] = java.callback_manager(tables)
    return files


def main(argv: list[str]) -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cpp-out", required=True)
    ap.add_argument("--java-out")
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    ap.add_argument("--list", action="store_true", help="print the files it would write, one a line")
    ap.add_argument("--exceptions", default=EXCEPTIONS_TABLE, help="the exception taxonomy's table")
    ap.add_argument("--write-exceptions", action="store_true",
                    help="write the bridge core's Exceptions.h and Exceptions.cpp from the exception table only")
    ap.add_argument("tables", nargs="*")
    args = ap.parse_args(argv)
    if not args.write_exceptions and (not args.tables or not args.java_out):
        ap.error("give --java-out and at least one table, or --write-exceptions")
    try:
        model = Model(load_tables(args.tables), load_exceptions(args.exceptions))
        validate(model)
        root = os.path.abspath(args.root)
        if args.write_exceptions:
            files = exception_outputs(model, args.cpp_out, root)
        else:
            files = outputs(model, args.cpp_out, args.java_out, root)
    except TableError as e:
        print(f"bindgen: {e}", file=sys.stderr)
        return 1
    if args.list:
        print(";".join(sorted(files)))
        return 0
    for path, text in files.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    continue  # unchanged: keep the time stamp, so nothing rebuilds
        except OSError:
            pass
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
