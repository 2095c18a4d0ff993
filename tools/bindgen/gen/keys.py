"""The key check: every method key fits its member's declared argument and result types, names are
declared once, and every type a member names is known."""
from __future__ import annotations

from .types import KEY_NAMES, LIST_KEY_NAMES, MAP_KEY_NAMES, SET_KEY_NAMES, Member, TableError, Type, check_unique
from .model import Area, Model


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
