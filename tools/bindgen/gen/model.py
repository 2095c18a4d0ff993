"""The model of the tables: each area's enumerations, classes, interfaces and callbacks as read from its
TOML table, the exception taxonomy's own table, and the members a command class is given."""
from __future__ import annotations

import os
import re
import tomllib
from dataclasses import dataclass, field

from .types import PRIMITIVES, Member, TableError, Type, check_unique, member_label, parse_member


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

EXCEPTIONS_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "sdk", "bridge",
                                "exceptions", "exceptions.toml")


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
