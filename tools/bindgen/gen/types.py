"""The table language's types and member rows: parsing a type ("list<string>", "map<string, int>")
and a member ("[MODIFIERS] RESULT name(TYPE param, ...) = key"), the check that no member is declared
twice, and TableError, which every stage raises for a table it cannot use."""
from __future__ import annotations

import re
from dataclasses import dataclass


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
        return Type(m.group(1), tuple(parse_type(p) for p in split_params(m.group(2))))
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
